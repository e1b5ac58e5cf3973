// The place lists as search boxes: typing (kanji or kana through the input method, or
// hiragana, katakana and half-width katakana readings) shows the entries whose name or
// reading contains the text. The prefecture list searches its own entries; the
// municipality list searches every municipality of the country and shows each with
// its prefecture (「札幌市（北海道）」), so a town is found whatever prefecture is
// chosen. The lists keep their entries and their selection: text that names no entry
// is replaced by the first entry it matches, or by the selected one when it matches
// none.
#pragma once

#include "data/Places.h"

#include <QString>

#include <functional>

class QComboBox;

namespace sn {

// The item role that holds an entry's search text.
inline constexpr int kPlaceSearchRole = Qt::UserRole + 1;
// The 1-based prefecture and municipality numbers of an entry of the country-wide search.
inline constexpr int kPrefectureRole = Qt::UserRole + 2;
inline constexpr int kMunicipalityRole = Qt::UserRole + 3;
// The bare name an entry writes into the box.
inline constexpr int kPlaceNameRole = Qt::UserRole + 4;

// Turns `list` (not yet editable, its items carrying kPlaceSearchRole) into a search
// over its own entries.
void MakeSearchable(QComboBox* list);

// The municipality that `choose` is told to select: 1-based numbers.
using PlaceChoice = std::function<void(int prefectureNo, int municipalityNo)>;

// Turns the municipality list into the search over every municipality of `places`
// (which must outlive it); its own items carry kPlaceSearchRole. A match in the
// list itself is selected there; one in another prefecture goes to `choose`, which
// sets both lists.
void MakeSearchableAcross(QComboBox* list, const Places& places, PlaceChoice choose);

// How an entry of the country-wide search is shown: 「札幌市（北海道）」.
QString PlaceWithPrefecture(const QString& municipality, const QString& prefecture);

// What an entry is found by: its name and its reading (in hiragana, as the place file
// holds it) also written in katakana.
QString SearchText(const QString& name, const QString& reading);

// The text a user typed, folded the way SearchText is matched: half-width katakana
// become full-width; the comparison ignores case.
QString FoldTyped(const QString& typed);

} // namespace sn
