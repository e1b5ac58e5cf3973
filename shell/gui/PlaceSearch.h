// The municipality list as a search box: typing (kanji or kana through the input
// method, or hiragana, katakana and half-width katakana readings) shows the entries
// whose name or reading contains the text; choosing one selects it in the list. The
// list keeps its entries and its selection: text that names no entry is replaced by
// the first entry it matches, or by the selected one when it matches none.
#pragma once

#include <QString>

class QComboBox;

namespace sn {

// The item role that holds an entry's search text.
inline constexpr int kPlaceSearchRole = Qt::UserRole + 1;

// Turns `list` (not yet editable) into the search box.
void MakeSearchable(QComboBox* list);

// What an entry is found by: its name and its reading (in hiragana, as the place file
// holds it) also written in katakana.
QString SearchText(const QString& name, const QString& reading);

// The text a user typed, folded the way SearchText is matched: half-width katakana
// become full-width; the comparison ignores case.
QString FoldTyped(const QString& typed);

} // namespace sn
