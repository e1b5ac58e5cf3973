#include "shell/gui/PlaceSearch.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QCompleter>
#include <QLineEdit>

namespace sn {

namespace {

// Hiragana ぁ..ゖ and their katakana ァ..ヶ lie this far apart in Unicode.
constexpr char16_t kFirstHiragana = u'ぁ';
constexpr char16_t kLastHiragana = u'ゖ';
constexpr char16_t kKatakanaOffset = u'ァ' - u'ぁ';
// Between the parts of a search text: nothing a user types.
constexpr QChar kPartSeparator = QChar(0x1F);

// Matches on the search text, but writes the entry's name into the box.
class PlaceCompleter : public QCompleter {
public:
    using QCompleter::QCompleter;
    QString pathFromIndex(const QModelIndex& index) const override { return index.data(Qt::DisplayRole).toString(); }
    // The box's own text is folded before it is matched.
    QStringList splitPath(const QString& path) const override { return {FoldTyped(path)}; }
};

// The entry for the box's text when it is left: the entry of that name, else the
// first the text matches, else the selected one.
void SettleOnEntry(QComboBox* list)
{
    // An editable box's currentText() is what stands in its edit: compare the entry's.
    const QString chosen = list->itemText(list->currentIndex());
    const QString typed = list->lineEdit()->text();
    if (typed == chosen)
        return;
    int row = list->findText(typed, Qt::MatchExactly);
    if (row < 0 && !typed.trimmed().isEmpty()) {
        const QString folded = FoldTyped(typed.trimmed());
        for (int i = 0; i < list->count() && row < 0; ++i)
            if (list->itemData(i, kPlaceSearchRole).toString().contains(folded, Qt::CaseInsensitive))
                row = i;
    }
    if (row >= 0 && row != list->currentIndex())
        list->setCurrentIndex(row);
    else
        list->lineEdit()->setText(chosen);
}

} // namespace

QString SearchText(const QString& name, const QString& reading)
{
    QString katakana = reading;
    for (QChar& c : katakana)
        if (c.unicode() >= kFirstHiragana && c.unicode() <= kLastHiragana)
            c = QChar(c.unicode() + kKatakanaOffset);
    return FoldTyped(name + kPartSeparator + reading + kPartSeparator + katakana);
}

QString FoldTyped(const QString& typed)
{
    // Compatibility composition turns half-width katakana (and their voicing marks)
    // into full-width ones, and full-width Latin letters and digits into plain ones.
    return typed.normalized(QString::NormalizationForm_KC);
}

void MakeSearchable(QComboBox* list)
{
    list->setEditable(true);
    list->setInsertPolicy(QComboBox::NoInsert);
    auto* completer = new PlaceCompleter(list->model(), list);
    completer->setCompletionRole(kPlaceSearchRole);
    completer->setFilterMode(Qt::MatchContains);
    completer->setCaseSensitivity(Qt::CaseInsensitive);
    completer->setCompletionMode(QCompleter::PopupCompletion);
    completer->setMaxVisibleItems(list->maxVisibleItems());
    list->setCompleter(completer);
    QObject::connect(list->lineEdit(), &QLineEdit::editingFinished, list, [list] { SettleOnEntry(list); });
}

} // namespace sn
