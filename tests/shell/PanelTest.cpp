// The main window's panel: every settings row's control (caption, frame, initial
// state, binding), capture through the real widgets, user colours, the place lists
// and the layout of the frames.
#include "ShellFixture.h"

#include "core/ColorGroups.h"
#include "core/SettingsFields.h"
#include "platform/QtColor.h"
#include "shell/gui/PreviewPane.h"
#include "shell/gui/SwatchOption.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDate>
#include <QFocusEvent>
#include <QGroupBox>
#include <QStyleOptionButton>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QRegularExpression>
#include <QToolButton>

#include <map>
#include <set>
#include <sstream>

namespace sn::test {

namespace {

QStringList Items(const QComboBox* c)
{
    QStringList items;
    for (int i = 0; i < c->count(); ++i)
        items << c->itemText(i);
    return items;
}

QStringList Numbers(int first, int last)
{
    QStringList l;
    for (int v = first; v <= last; ++v)
        l << QString::number(v);
    return l;
}

bool SwatchIs(const QRadioButton* b, Color c)
{
    const auto* option = qobject_cast<const SwatchOption*>(b);
    return option && option->Swatch() == ToQColor(c);
}

} // namespace

TEST(Panel, ListsStartWithTheirEntriesAndSelections)
{
    MainFixture f;
    const int thisYear = std::clamp(QDate::currentDate().year(), 2000, 2050);
    QStringList prefectures;
    for (int p = 1; p <= 47; ++p)
        prefectures << QStringLiteral("県%1").arg(p, 2, 10, QLatin1Char('0'));
    QStringList municipalities;
    for (int m = 1; m <= 12; ++m)
        municipalities << QStringLiteral("県25-%1").arg(m);
    const QStringList months = QStringList{QStringLiteral("毎")} + Numbers(1, 12);

    struct Case {
        const char* combo;
        QStringList entries;
        QString selected;
    };
    const Case cases[] = {
        {"Combo1", {"5", "4", "3", "2", "1", "0"}, "5"},
        {"Combo2", Numbers(3, 30), "4"},
        {"Combo5", Numbers(1, 9), "3"},
        {"Combo6", Numbers(1, 9), "2"},
        {"Combo7", Numbers(1, 6), "2"},
        {"ComboNen", Numbers(2000, 2050), QString::number(thisYear)},
        {"ComboGatsu", months, QStringLiteral("毎")},
        {"ComboNichi", Numbers(1, 31), "1"},
        {"ComboR", Numbers(5, 50), "8"},
        {"ComboPFntSize", Numbers(3, 30), "6"},
        {"ComboPwidth", Numbers(1, 9), "2"},
        {"Combo3", prefectures, QStringLiteral("県25")},
        {"Combo4", municipalities, QStringLiteral("県25-11")},
    };
    for (const Case& c : cases) {
        const QComboBox* box = f.Find<QComboBox>(c.combo);
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(Items(box), c.entries) << c.combo;
        EXPECT_EQ(box->currentText(), c.selected) << c.combo;
        // Only the place lists take typing: they are searched.
        EXPECT_EQ(box->isEditable(), std::string(c.combo) == "Combo3" || std::string(c.combo) == "Combo4") << c.combo;
    }
}

TEST(Panel, ColourOptionsShowTheirSwatchesAndInitialChoice)
{
    MainFixture f;
    for (const ColorGroup& group : ColorGroups()) {
        for (std::size_t i = 0; i < group.options.size(); ++i) {
            const ColorOption& opt = group.options[i];
            const QRadioButton* b = f.Find<QRadioButton>(opt.control);
            ASSERT_NE(b, nullptr);
            EXPECT_EQ(b->text(), QString::fromUtf8(opt.mark)) << opt.control;
            EXPECT_TRUE(SwatchIs(b, opt.isUser ? kButtonShadow : opt.swatch)) << opt.control;
            EXPECT_EQ(b->isChecked(), static_cast<int>(i) == group.initial) << opt.control;
            // Named for a screen reader by its group and colour, in Japanese.
            const QString spoken = b->accessibleName();
            EXPECT_TRUE(spoken.startsWith(QString::fromUtf8(group.caption) + QLatin1Char(' '))) << opt.control;
            EXPECT_FALSE(spoken.contains(QRegularExpression(QStringLiteral("[A-Za-z]")))) << spoken.toStdString();
        }
    }
    EXPECT_EQ(f.Find<QRadioButton>("OptionK_spectl")->text(), QStringLiteral("型"));
}

TEST(Panel, WindowCaptionToolbarAndMenus)
{
    MainFixture f;
    EXPECT_EQ(f.window->windowTitle(), QStringLiteral("ソラノワ舎－ミナモ学習館カササギ班"));
    const std::pair<const char*, const char*> tips[] = {
        {"Command1", "ﾌﾟﾚﾋﾞｭｰ"},   {"Command2", "早見盤印刷"},   {"Command4", "ﾌﾟﾚﾋﾞｭｰ消去"}, {"Command3", "ﾌﾟﾚﾋﾞｭｰ保存"},
        {"Command5", "ﾌﾟﾘﾝﾀ設定"}, {"Command6", "ﾍﾙﾌﾟ"}, {"Command8", "終了"}};
    for (const auto& [name, tip] : tips) {
        const QToolButton* b = f.Find<QToolButton>(name);
        EXPECT_EQ(b->toolTip(), QString::fromUtf8(tip)) << name;
        EXPECT_EQ(b->size(), QSize(25, 25)) << name;
    }
    EXPECT_FALSE(f.Find<QToolButton>("Command1")->icon().isNull());
    EXPECT_EQ(f.Find<QToolButton>("Command8")->text(), QStringLiteral("×"));

    const std::tuple<const char*, const char*, const char*> menus[] = {
        {"mnuView", "プレビュー(&V)", "Ctrl+V"},       {"mnuPrint", "早見盤の印刷(&P)", "Ctrl+P"},
        {"mnuDel", "プレビュー消去(&D)", "Ctrl+D"},    {"mnuSave", "プレビュー保存(&S)", "Ctrl+S"},
        {"mnuPrinterSet", "プリンタの設定(&U)", "Ctrl+U"}, {"mnuMokuji", "目次(&H)", "Ctrl+H"},
        {"mnuVer", "ﾊﾞｰｼﾞｮﾝ情報(&A)", ""},             {"mnuQuite", "ソラノワ舎の終了(&Q)", "Ctrl+Q"}};
    for (const auto& [name, text, keys] : menus) {
        const QAction* a = f.Find<QAction>(name);
        ASSERT_NE(a, nullptr);
        EXPECT_EQ(a->text(), QString::fromUtf8(text)) << name;
        EXPECT_EQ(a->shortcut(), QKeySequence(QString::fromUtf8(keys))) << name;
    }
}

TEST(Panel, CaptureReadsTheWidgetsTheUserChanged)
{
    MainFixture f;
    f.Find<QCheckBox>("Check1")->click();  // Milky Way on
    f.Find<QCheckBox>("Check2")->click();  // figures off
    f.Find<QCheckBox>("Check5")->click();  // cover on
    f.Find<QCheckBox>("CheckKa4")->click(); // Mars April off
    f.Find<QCheckBox>("CheckDo6")->click(); // Saturn June on
    f.Find<QCheckBox>("CheckSeimitsu")->click(); // precise date ring on
    f.Select("Combo1", 5);      // "0"
    f.Select("ComboGatsu", 12); // "12"
    f.Select("ComboNichi", 30); // "31"
    f.Select("ComboR", 45);     // "50"
    f.Select("ComboNen", 0);    // "2000"
    f.Select("ComboPwidth", 8); // "9"
    f.Find<QRadioButton>("OptionK_yellow")->click();
    f.Find<QRadioButton>("OptionSn_cyan")->click();
    f.Find<QRadioButton>("OptionR_blue")->click();

    RenderSettings s;
    CaptureSettings(f.window->Panel(), s);
    EXPECT_TRUE(s.showMilkyWay);
    EXPECT_FALSE(s.showConstellationLines);
    EXPECT_TRUE(s.makeCover);
    EXPECT_FALSE(s.marsMonths[4]);
    EXPECT_TRUE(s.saturnMonths[6]);
    EXPECT_TRUE(s.preciseDates);
    EXPECT_EQ(s.faintestMagnitude, 0);
    EXPECT_EQ(s.month, 12);
    EXPECT_EQ(s.day, 31);
    EXPECT_EQ(s.radiusCm, 50);
    EXPECT_EQ(s.year, 2000);
    EXPECT_EQ(s.planetLineWidth, 9);
    EXPECT_EQ(s.starColor, 0x00FFFFu);
    EXPECT_EQ(s.nameColor, 0xFFFF80u); // stored value, not the cyan swatch
    EXPECT_EQ(s.discColor, 0xFF0000u);
    EXPECT_FALSE(s.discOutlineOnly);
    EXPECT_EQ(s.prefectureNo, 25);
    EXPECT_EQ(s.municipalityNo, 11);

    f.Select("ComboGatsu", 0);
    CaptureSettings(f.window->Panel(), s);
    EXPECT_EQ(s.month, 0); // "毎"
}

TEST(Panel, UserColourOpensTheChooserAtItsCurrentColour)
{
    MainFixture f;
    f.chooser.picks = {std::nullopt, Color{0x123456}, std::nullopt};
    QRadioButton* starUser = f.Find<QRadioButton>("OptionK_usr");
    QRadioButton* discUser = f.Find<QRadioButton>("OptionR_usr");

    starUser->click(); // cancelled: the chooser's start colour white is stored
    EXPECT_EQ(f.window->Settings().starColor, 0xFFFFFFu);
    EXPECT_TRUE(SwatchIs(starUser, 0xFFFFFF));

    discUser->click(); // picks 0x123456
    EXPECT_EQ(f.window->Settings().discColor, 0x123456u);
    EXPECT_TRUE(SwatchIs(discUser, 0x123456));

    starUser->click(); // already chosen: no new choice, no dialog
    EXPECT_EQ(f.chooser.presets.size(), 2u);

    f.Find<QRadioButton>("OptionK_white")->click();
    starUser->click(); // cancelled again: takes the colour last returned in any group
    ASSERT_EQ(f.chooser.presets.size(), 3u);
    EXPECT_EQ(f.chooser.presets, (std::vector<Color>{0xFFFFFF, 0xFFFFFF, 0x123456}));
    EXPECT_EQ(f.window->Settings().starColor, 0x123456u);

    // A capture keeps user colours and reads the user-white disc as filled.
    RenderSettings& s = f.window->Settings();
    CaptureSettings(f.window->Panel(), s);
    EXPECT_EQ(s.discColor, 0x123456u);
    EXPECT_EQ(s.starColor, 0x123456u);
    EXPECT_FALSE(s.discOutlineOnly);
}

TEST(Panel, ChoosingAPrefectureRefillsTheMunicipalitiesAtOnce)
{
    MainFixture f;
    QComboBox* towns = f.Find<QComboBox>("Combo4");
    f.Select("Combo3", 2); // prefecture 3, two municipalities
    EXPECT_EQ(Items(towns), (QStringList{QStringLiteral("県03-1"), QStringLiteral("県03-2")}));
    EXPECT_EQ(towns->currentIndex(), 0);
    EXPECT_EQ(f.window->Panel().combo4.selected, 0);

    towns->setCurrentIndex(1);
    // Focusing the list keeps the choice (no refill that drops it).
    QFocusEvent in(QEvent::FocusIn, Qt::TabFocusReason);
    QApplication::sendEvent(towns, &in);
    EXPECT_EQ(towns->currentIndex(), 1);

    RenderSettings s;
    CaptureSettings(f.window->Panel(), s);
    EXPECT_EQ(s.prefectureNo, 3);
    EXPECT_EQ(s.municipalityNo, 2);
}

TEST(Panel, NoRenderFallsBackOnThePrefectureRow)
{
    MainFixture f;
    f.Select("Combo3", 4); // prefecture 5 has no municipality
    EXPECT_EQ(f.Find<QComboBox>("Combo4")->count(), 0);
    const QSize before = f.window->Preview().Picture1()->size();
    f.window->PreviewCommand();
    ASSERT_EQ(f.prompter.notices.size(), 1);
    EXPECT_EQ(f.prompter.notices.front(), QStringLiteral("市町村を選んでください"));
    EXPECT_EQ(f.window->Preview().Picture1()->size(), before);
    EXPECT_EQ(f.window->Context().discRadius, 0); // nothing rendered
}

} // namespace sn::test

namespace sn::test {

namespace {

// The width a caption inks in the panel's face: the label's text, or a tick box up
// to the end of its text.
int NeededWidth(const QWidget* w)
{
    if (const auto* l = qobject_cast<const QLabel*>(w))
        return l->wordWrap() ? l->width() : l->fontMetrics().horizontalAdvance(l->text());
    const auto* c = qobject_cast<const QCheckBox*>(w);
    QStyleOptionButton opt;
    opt.initFrom(c);
    opt.text = c->text();
    const QRect text = c->style()->subElementRect(QStyle::SE_CheckBoxContents, &opt, c);
    return text.left() + c->fontMetrics().horizontalAdvance(c->text());
}

} // namespace

// The faults of the captions shown: cut short by their own width, or run under a
// control shown beside them in the same frame.
QStringList CaptionFaults(const MainFixture& f)
{
    QStringList faults;
    QList<QWidget*> captions;
    for (QLabel* l : f.window->findChildren<QLabel*>())
        captions << l;
    for (QCheckBox* c : f.window->findChildren<QCheckBox*>())
        if (!c->text().isEmpty())
            captions << c;
    for (QWidget* w : captions) {
        if (w->isHidden())
            continue;
        const QString name = w->objectName().isEmpty() ? w->property("text").toString() : w->objectName();
        const int needed = NeededWidth(w);
        if (needed > w->width())
            faults << QStringLiteral("%1 needs %2 px, has %3").arg(name).arg(needed).arg(w->width());
        const QRect inked(w->geometry().topLeft(), QSize(needed, w->height()));
        for (QObject* o : w->parentWidget()->children()) {
            auto* sibling = qobject_cast<QWidget*>(o);
            if (!sibling || sibling == w || sibling->isWindow() || sibling->isHidden())
                continue;
            if (inked.intersects(sibling->geometry()))
                faults << QStringLiteral("%1 runs under %2").arg(name, sibling->objectName().isEmpty()
                                                                         ? sibling->metaObject()->className()
                                                                         : sibling->objectName());
        }
    }
    return faults;
}

// Every caption of the panel is whole, with the place lists and with the own place's
// boxes in their row.
TEST(Panel, NoCaptionIsCutOrCovered)
{
    MainFixture f;
    EXPECT_EQ(CaptionFaults(f), QStringList());
    f.Find<QCheckBox>("CheckIdoKeido")->click();
    EXPECT_EQ(CaptionFaults(f), QStringList());
}

} // namespace sn::test

namespace sn::test {

namespace {

// The rows whose controls the panel shows.
std::vector<const SettingsField*> PanelRows()
{
    std::vector<const SettingsField*> rows;
    for (const auto* table : {&SettingsFields(), &PanelOnlySwitches()})
        for (const SettingsField& row : *table)
            if (row.kind != FieldKind::Derived)
                rows.push_back(&row);
    return rows;
}

// The settable fields whose captured values differ between `a` and `b`.
std::set<std::string> ChangedFields(const RenderSettings& a, const RenderSettings& b)
{
    std::set<std::string> changed;
    for (const SettingsField& row : SettingsFields())
        if (row.kind != FieldKind::Derived && SettingValue(row, a) != SettingValue(row, b))
            changed.insert(row.name);
    return changed;
}

// The names of the stored panel's lines that differ between two StorePanel texts.
std::set<std::string> ChangedLines(const std::string& a, const std::string& b)
{
    auto lines = [](const std::string& text) {
        std::map<std::string, std::string> out;
        std::istringstream in(text);
        for (std::string line; std::getline(in, line);)
            out[line.substr(0, line.find('='))] = line.substr(line.find('=') + 1);
        return out;
    };
    const auto la = lines(a), lb = lines(b);
    std::set<std::string> changed;
    for (const auto& [name, value] : la)
        if (!lb.count(name) || lb.at(name) != value)
            changed.insert(name);
    for (const auto& [name, value] : lb)
        if (!la.count(name))
            changed.insert(name);
    return changed;
}

RenderSettings Captured(const MainFixture& f)
{
    RenderSettings s;
    CaptureSettings(f.window->Panel(), s);
    return s;
}

// The text of the label that names `control` (its buddy), or the control's
// accessible name where the panel shows no label (the place lists).
QString CaptionOf(const MainFixture& f, const QWidget* control)
{
    for (const QLabel* l : f.window->findChildren<QLabel*>())
        if (l->buddy() == control)
            return l->text();
    return control->accessibleName();
}

QString FrameOf(const QWidget* control)
{
    const auto* frame = qobject_cast<const QGroupBox*>(control->parentWidget());
    return frame ? frame->title() : QStringLiteral("（枠の外）");
}

// Works the control once, as a user would: a text box gets a value its row takes.
void Change(QWidget* control)
{
    if (auto* edit = qobject_cast<QLineEdit*>(control)) {
        const SettingsField* row = FindPanelControl(edit->objectName().toStdString());
        edit->setText(row->words ? QStringLiteral("校庭") : QString::number(row->minimum));
    } else if (auto* box = qobject_cast<QAbstractButton*>(control))
        box->click();
    else if (auto* list = qobject_cast<QComboBox*>(control))
        list->setCurrentIndex((list->currentIndex() + 1) % list->count());
}

// What working the row's control changes: its own field, and for a new prefecture
// also the municipality (its first is chosen).
std::set<std::string> Expected(const SettingsField& row)
{
    if (std::string(row.name) == "prefectureNo")
        return {"prefectureNo", "municipalityNo"};
    // The own place starts from the municipality chosen.
    if (std::string(row.name) == "ownPlace")
        return {"ownPlace", "ownPlaceName", "ownLatitude", "ownLongitude"};
    return {row.name};
}

// Changes `control` on a fresh panel and checks that exactly the row's field of the
// capture and the row's line of the stored panel change (a version box is no field:
// only its line changes).
void ExpectChangesExactlyItsField(const MainFixture& f, const SettingsField& row, QWidget* control,
                                  const QString& what)
{
    const RenderSettings before = Captured(f);
    const std::string stored = StorePanel(f.window->Panel());
    Change(control);
    const std::set<std::string> own = Expected(row);
    const std::set<std::string> fields = row.kind == FieldKind::Switch && !row.flag ? std::set<std::string>{} : own;
    EXPECT_EQ(ChangedFields(before, Captured(f)), fields) << what.toStdString();
    EXPECT_EQ(ChangedLines(stored, StorePanel(f.window->Panel())), own) << what.toStdString();
}

// The row's control on a fresh panel: named and captioned by the row, in the row's
// frame, starting at the row's initial value, and working exactly the row's field.
void ExpectRowControl(const SettingsField& row)
{
    const int thisYear = std::clamp(QDate::currentDate().year(), kFirstYear, kLastYear);
    MainFixture f;
    // An empty name would find any control.
    ASSERT_TRUE(*row.control || row.kind == FieldKind::Colour) << "a row without the name of its control";
    const QString control = QString::fromUtf8(row.control);
    const QString caption = QString::fromUtf8(row.caption);
    const QString frame = QString::fromUtf8(FrameTitle(row.frame));
    switch (row.kind) {
    case FieldKind::Switch: {
        auto* box = f.window->findChild<QCheckBox*>(control);
        ASSERT_NE(box, nullptr) << "no tick box " << row.control;
        EXPECT_EQ(box->text(), caption);
        EXPECT_EQ(FrameOf(box), frame);
        EXPECT_EQ(box->isChecked(), row.initiallyOn);
        ExpectChangesExactlyItsField(f, row, box, control);
        break;
    }
    case FieldKind::List: {
        auto* list = f.window->findChild<QComboBox*>(control);
        ASSERT_NE(list, nullptr) << "no list " << row.control;
        EXPECT_EQ(CaptionOf(f, list), caption);
        EXPECT_EQ(FrameOf(list), frame);
        const int initial = row.initial == kCurrentYear ? thisYear : row.initial;
        EXPECT_EQ(ListValueAt(row, f.window->Panel().*row.list, list->currentIndex()), initial);
        ExpectChangesExactlyItsField(f, row, list, control);
        break;
    }
    case FieldKind::Months:
        for (int m = 1; m <= 12; ++m) {
            const QString name = control + QString::number(m);
            auto* box = f.window->findChild<QCheckBox*>(name);
            ASSERT_NE(box, nullptr) << "no month box " << name.toStdString();
            EXPECT_TRUE(box->accessibleName().startsWith(caption)) << name.toStdString();
            EXPECT_EQ(FrameOf(box), frame) << name.toStdString();
            EXPECT_EQ(box->isChecked(), row.initialMonths[static_cast<std::size_t>(m)]) << name.toStdString();
            const bool was = (Captured(f).*row.months)[static_cast<std::size_t>(m)];
            ExpectChangesExactlyItsField(f, row, box, name);
            EXPECT_NE((Captured(f).*row.months)[static_cast<std::size_t>(m)], was) << name.toStdString();
        }
        break;
    case FieldKind::Colour: {
        const ColorGroup& group = ColorGroups()[static_cast<std::size_t>(ColorGroupIndex(row.colour))];
        auto* first = f.Find<QRadioButton>(group.options.front().control);
        ASSERT_NE(first, nullptr);
        EXPECT_EQ(CaptionOf(f, first), caption);
        EXPECT_EQ(FrameOf(first), frame);
        // Another fixed option than the initial one: the user option opens the chooser.
        const int other = group.initial == 0 ? 1 : 0;
        const char* name = group.options[static_cast<std::size_t>(other)].control;
        auto* option = f.Find<QRadioButton>(name);
        ASSERT_NE(option, nullptr);
        ExpectChangesExactlyItsField(f, row, option, QString::fromUtf8(name));
        break;
    }
    case FieldKind::Text: {
        auto* edit = f.window->findChild<QLineEdit*>(control);
        ASSERT_NE(edit, nullptr) << "no text box " << row.control;
        EXPECT_EQ(CaptionOf(f, edit), caption);
        EXPECT_EQ(FrameOf(edit), frame);
        EXPECT_EQ(edit->text(), QString());
        ExpectChangesExactlyItsField(f, row, edit, control);
        break;
    }
    case FieldKind::Derived:
        break;
    }
}

} // namespace

// Every row of the settings has its control on the panel (a row without one fails
// here, as does a control bound to another row's field).
TEST(Panel, EveryRowHasItsControlCaptionedAndBoundByTheRow)
{
    for (const SettingsField* row : PanelRows()) {
        SCOPED_TRACE(row->name);
        ExpectRowControl(*row);
    }
}

// No control or caption runs past the edge of its frame, and no frame past the
// window's client area.
TEST(Panel, EveryControlLiesInsideItsFrame)
{
    MainFixture f;
    QStringList faults;
    const QList<QGroupBox*> frames = f.window->findChildren<QGroupBox*>();
    ASSERT_FALSE(frames.isEmpty());
    for (const QGroupBox* frame : frames) {
        if (!frame->parentWidget()->rect().contains(frame->geometry()))
            faults << QStringLiteral("frame %1 runs past the window").arg(frame->title());
        for (QWidget* w : frame->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            if (w->isWindow() || w->isHidden())
                continue;
            QRect r = w->geometry();
            if (qobject_cast<QLabel*>(w) || qobject_cast<QCheckBox*>(w))
                r.setWidth(std::max(r.width(), NeededWidth(w)));
            if (!frame->rect().contains(r))
                faults << QStringLiteral("%1 (%2,%3 %4x%5) runs past frame %6 (%7x%8)")
                              .arg(w->objectName().isEmpty() ? w->property("text").toString() : w->objectName())
                              .arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height())
                              .arg(frame->title()).arg(frame->width()).arg(frame->height());
        }
    }
    EXPECT_TRUE(faults.isEmpty()) << faults.join(QStringLiteral("\n")).toStdString();
}

} // namespace sn::test
