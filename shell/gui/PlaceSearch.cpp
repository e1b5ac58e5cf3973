#include "shell/gui/PlaceSearch.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QCompleter>
#include <QKeyEvent>
#include <QLineEdit>
#include <QStandardItemModel>

namespace sn {

namespace {

// Hiragana ぁ..ゖ and their katakana ァ..ヶ lie this far apart in Unicode.
constexpr char16_t kFirstHiragana = u'ぁ';
constexpr char16_t kLastHiragana = u'ゖ';
constexpr char16_t kKatakanaOffset = u'ァ' - u'ぁ';
// Between the parts of a search text: nothing a user types.
constexpr QChar kPartSeparator = QChar(0x1F);

// Matches on the search text, but writes the entry's bare name into the box.
class PlaceCompleter : public QCompleter {
public:
    using QCompleter::QCompleter;
    QString pathFromIndex(const QModelIndex& index) const override
    {
        const QVariant bare = index.data(kPlaceNameRole);
        return bare.isValid() ? bare.toString() : index.data(Qt::DisplayRole).toString();
    }
    // The box's own text is folded before it is matched.
    QStringList splitPath(const QString& path) const override { return {FoldTyped(path)}; }
};

PlaceCompleter* NewCompleter(QAbstractItemModel* model, QComboBox* list)
{
    auto* completer = new PlaceCompleter(model, list);
    completer->setCompletionRole(kPlaceSearchRole);
    completer->setFilterMode(Qt::MatchContains);
    completer->setCaseSensitivity(Qt::CaseInsensitive);
    completer->setCompletionMode(QCompleter::PopupCompletion);
    completer->setMaxVisibleItems(list->maxVisibleItems());
    return completer;
}

bool Matches(const QAbstractItemModel& model, int row, const QString& folded)
{
    return model.index(row, 0).data(kPlaceSearchRole).toString().contains(folded, Qt::CaseInsensitive);
}

// The row of the list the box's text stands for: the entry of that name, else the
// first the text matches; -1 for none. `typed` is not empty.
int RowInList(const QComboBox* list, const QString& typed)
{
    const int exact = list->findText(typed, Qt::MatchExactly);
    if (exact >= 0)
        return exact;
    const QString folded = FoldTyped(typed);
    for (int i = 0; i < list->count(); ++i)
        if (Matches(*list->model(), i, folded))
            return i;
    return -1;
}

// What the box shows once it is left: the entry it names (see RowInList), else what
// `elsewhere` finds, else the selected entry again.
void SettleOnEntry(QComboBox* list, const std::function<bool(const QString&)>& elsewhere = {})
{
    // An editable box's currentText() is what stands in its edit: compare the entry's.
    const QString chosen = list->itemText(list->currentIndex());
    const QString typed = list->lineEdit()->text().trimmed();
    if (typed == chosen)
        return;
    const int row = typed.isEmpty() ? -1 : RowInList(list, typed);
    if (row >= 0 && row != list->currentIndex())
        list->setCurrentIndex(row);
    else if (row < 0 && !typed.isEmpty() && elsewhere && elsewhere(typed))
        return;
    else
        list->lineEdit()->setText(chosen);
}

QString FromUtf8(const std::string& s) { return QString::fromStdString(s); }

// Escape in the box (its list of matches closed) gives up the typing: the chosen
// entry's name comes back, and nothing else is chosen when the box is left.
class EscapeRestores : public QObject {
public:
    explicit EscapeRestores(QComboBox* list) : QObject(list), list_(list) {}

protected:
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() != QEvent::KeyPress || static_cast<QKeyEvent*>(e)->key() != Qt::Key_Escape)
            return false;
        const QString chosen = list_->itemText(list_->currentIndex());
        if (list_->lineEdit()->text() == chosen)
            return false; // nothing typed: Escape is the window's (it may close it)
        list_->lineEdit()->setText(chosen);
        return true;
    }

private:
    QComboBox* list_;
};

void TakeTyping(QComboBox* list)
{
    list->setEditable(true);
    list->setInsertPolicy(QComboBox::NoInsert);
    // On the box: it has the focus, its edit is its focus proxy.
    list->installEventFilter(new EscapeRestores(list));
}

} // namespace

QString PlaceWithPrefecture(const QString& municipality, const QString& prefecture)
{
    return municipality + QStringLiteral("（") + prefecture + QStringLiteral("）");
}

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
    TakeTyping(list);
    list->setCompleter(NewCompleter(list->model(), list));
    QObject::connect(list->lineEdit(), &QLineEdit::editingFinished, list, [list] { SettleOnEntry(list); });
}

void MakeSearchableAcross(QComboBox* list, const Places& places, PlaceChoice choose)
{
    TakeTyping(list);
    // One row a municipality, in the table's order: prefecture by prefecture.
    auto* all = new QStandardItemModel(list);
    for (int p = 1; p <= kPrefectureCount; ++p) {
        const QString prefecture = FromUtf8(PrefectureName(places.table, p));
        for (int m = 1; m <= MunicipalityCount(places.table, p); ++m) {
            const PlaceEntry& place = PlaceAt(places.table, p, m);
            const QString name = FromUtf8(place.name);
            auto* item = new QStandardItem(PlaceWithPrefecture(name, prefecture));
            item->setData(SearchText(name, FromUtf8(place.extraText)), kPlaceSearchRole);
            item->setData(p, kPrefectureRole);
            item->setData(m, kMunicipalityRole);
            item->setData(name, kPlaceNameRole);
            item->setEditable(false);
            all->appendRow(item);
        }
    }
    QCompleter* completer = NewCompleter(all, list);
    // On the edit itself, not through the box: the box would look the shown text
    // 「札幌市（北海道）」 up among its own entries and find none.
    list->lineEdit()->setCompleter(completer);
    QObject::connect(completer, qOverload<const QModelIndex&>(&QCompleter::activated), list,
                     [choose](const QModelIndex& i) {
                         if (i.isValid())
                             choose(i.data(kPrefectureRole).toInt(), i.data(kMunicipalityRole).toInt());
                     });
    // Typed text with no match in the list's own prefecture: the first match anywhere.
    auto elsewhere = [all, choose](const QString& typed) {
        const QString folded = FoldTyped(typed);
        for (int r = 0; r < all->rowCount(); ++r)
            if (Matches(*all, r, folded)) {
                const QModelIndex i = all->index(r, 0);
                choose(i.data(kPrefectureRole).toInt(), i.data(kMunicipalityRole).toInt());
                return true;
            }
        return false;
    };
    QObject::connect(list->lineEdit(), &QLineEdit::editingFinished, list,
                     [list, elsewhere] { SettleOnEntry(list, elsewhere); });
}

} // namespace sn
