#include "shell/gui/FrmMain.h"

#include "core/ColorGroups.h"
#include "core/SettingsFields.h"
#include "data/DataFiles.h"
#include "platform/PrinterSurface.h"
#include "platform/QtColor.h"
#include "platform/RasterMemory.h"
#include "render/Kit.h"
#include "render/PanelPlaces.h"
#include "render/RenderSheets.h"
#include "shell/gui/AssembledView.h"
#include "shell/gui/BusyCursor.h"
#include "shell/gui/Credits.h"
#include "shell/gui/Export.h"
#include "shell/output/DesignFile.h"
#include "shell/output/ExportSheets.h"
#include "shell/output/OwnPlace.h"
#include "shell/gui/FrmHelp.h"
#include "shell/gui/FrmPrinter.h"
#include "shell/gui/FrmSave.h"
#include "shell/gui/HelpWindow.h"
#include "shell/gui/PanelFile.h"
#include "shell/gui/PlaceSearch.h"
#include "shell/gui/PreviewPane.h"
#include "shell/gui/PrintPreview.h"
#include "shell/gui/Prompter.h"
#include "shell/gui/SaveFolder.h"
#include "shell/gui/SwatchOption.h"
#include "shell/gui/Twips.h"
#include "shell/gui/WindowPlacement.h"

#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QColorDialog>
#include <QComboBox>
#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPrinter>
#include <QProgressDialog>
#include <QRadioButton>
#include <QScrollArea>
#include <QStatusBar>
#include <QTimer>
#include <QWindow>
#include <QStandardPaths>
#include <QToolButton>

#include <functional>
#include <stdexcept>

// The icons are compiled into the static library; its resources must be
// registered by hand before the first use.
static void InitGuiResources() { Q_INIT_RESOURCE(resources); }

namespace sn {

namespace {

// The client area of the window: 14805 x 10365 twips less the borders, enough for the
// preview's corner button at (14520, 10080) + 255.
constexpr int kClientWidth = 986;
constexpr int kClientHeight = 690;

// Rows and columns inside the frames, in pixels.
constexpr int kRow = 16;      // one tick-box row
constexpr int kTitleRow = 14; // a frame's title row, above its first list
constexpr int kListHeight = 20;
constexpr int kMonthStep = 15; // month box columns
constexpr int kMonthX = 46;    // first month column
constexpr int kColourRow = 20; // one colour group
constexpr int kOptionStep = 39;
constexpr int kOptionX = 50;

QFont SmallFont(const QWidget* w, double points)
{
    QFont f = w->font();
    f.setPointSizeF(points);
    return f;
}

QLabel* Label(QWidget* parent, const QString& text, int x, int y, int w = -1, int h = kListHeight)
{
    auto* l = new QLabel(text, parent);
    if (w < 0)
        w = l->sizeHint().width();
    l->setGeometry(x, y, w, h);
    return l;
}

// The settings row of a panel control: its name, caption and binding come from there.
const SettingsField& Row(const char* control)
{
    if (const SettingsField* row = FindPanelControl(control))
        return *row;
    throw std::logic_error(std::string("パネルの部品 ") + control + " の設定行がありません");
}

QString Caption(const SettingsField& row) { return QString::fromUtf8(row.caption); }

QCheckBox* Box(QWidget* parent, const QString& name, const QString& text, int x, int y, bool& field, int w)
{
    auto* c = new QCheckBox(text, parent);
    c->setObjectName(name);
    c->setChecked(field);
    if (w < 0)
        w = c->sizeHint().width();
    c->setGeometry(x, y, w, kRow);
    QObject::connect(c, &QCheckBox::toggled, c, [&field](bool on) { field = on; });
    return c;
}

// The tick box of the row whose control is `control`, bound to the row's box of `panel`.
QCheckBox* Check(QWidget* parent, const char* control, PanelModel& panel, int x, int y, int w = -1)
{
    const SettingsField& row = Row(control);
    QCheckBox* c = Box(parent, QString::fromUtf8(row.control), Caption(row), x, y, panel.*row.box, w);
    c->setAccessibleName(Caption(row));
    return c;
}

// The list of the row whose control is `control`, bound to the row's list of `panel`.
QComboBox* Combo(QWidget* parent, const char* control, PanelModel& panel, int x, int y, int w)
{
    const SettingsField& row = Row(control);
    PanelList& list = panel.*row.list;
    auto* c = new QComboBox(parent);
    c->setObjectName(QString::fromUtf8(row.control));
    c->setAccessibleName(Caption(row));
    for (const std::string& e : list.entries)
        c->addItem(QString::fromStdString(e));
    c->setCurrentIndex(list.selected);
    c->setGeometry(x, y, w, kListHeight);
    c->setMaxVisibleItems(16);
    QObject::connect(c, &QComboBox::currentIndexChanged, c, [&list](int i) { list.selected = i; });
    return c;
}

// The text box of the row whose control is `control`, bound to the row's text of `panel`.
QLineEdit* TextBox(QWidget* parent, const char* control, PanelModel& panel, int x, int y, int w)
{
    const SettingsField& row = Row(control);
    std::string& text = panel.*row.text;
    auto* e = new QLineEdit(QString::fromStdString(text), parent);
    e->setObjectName(QString::fromUtf8(row.control));
    e->setAccessibleName(Caption(row));
    e->setGeometry(x, y, w, kListHeight);
    QObject::connect(e, &QLineEdit::textChanged, e, [&text](const QString& t) { text = t.toStdString(); });
    return e;
}

// The row's caption as the label of `control`.
QLabel* CaptionLabel(QWidget* parent, QWidget* control, int x, int y, int w = -1, int h = kListHeight)
{
    QLabel* l = Label(parent, Caption(Row(control->objectName().toUtf8().constData())), x, y, w, h);
    l->setBuddy(control);
    return l;
}

// The row's unit in brackets after `control`: "(cm)".
QLabel* UnitLabel(QWidget* parent, QWidget* control, int x, int y)
{
    const SettingsField& row = Row(control->objectName().toUtf8().constData());
    return Label(parent, QStringLiteral("(%1)").arg(QString::fromUtf8(row.unit)), x, y);
}

QGroupBox* Frame(QWidget* parent, PanelFrame frame, QRect r)
{
    auto* f = new QGroupBox(QString::fromUtf8(FrameTitle(frame)), parent);
    f->setGeometry(r);
    return f;
}

QString FromUtf8(const std::string& s) { return QString::fromStdString(s); }

// On a place box: the menus' keys go to the menus. A line edit takes Ctrl+E, Ctrl+K,
// Ctrl+D, Ctrl+U and Ctrl+H for its own line moves on X11; it keeps only the clipboard
// and undo keys, which users expect of any text box.
class MenuKeysFirst : public QObject {
public:
    MenuKeysFirst(QObject* parent, const QWidget* window) : QObject(parent), window_(window) {}

protected:
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() != QEvent::ShortcutOverride)
            return false;
        auto* key = static_cast<QKeyEvent*>(e);
        for (QKeySequence::StandardKey kept : {QKeySequence::Paste, QKeySequence::Copy, QKeySequence::Cut,
                                               QKeySequence::Undo, QKeySequence::Redo, QKeySequence::SelectAll})
            if (key->matches(kept))
                return false;
        const QKeySequence pressed(key->keyCombination());
        for (const QAction* a : window_->findChildren<QAction*>())
            if (a->shortcuts().contains(pressed))
                return true; // not accepted here: the menu's shortcut runs
        return false;
    }

private:
    const QWidget* window_;
};

// The colour a colour option stands for, from the last part of its control's name
// ("OptionR_drkblue": 紺).
QString ColourWord(const char* control)
{
    static const std::pair<const char*, const char*> kWords[] = {
        {"white", "白"}, {"black", "黒"},   {"blue", "青"},     {"drkblue", "紺"},          {"red", "赤"},
        {"yellow", "黄"}, {"orange", "橙"}, {"cyan", "水色"},   {"green", "緑"},            {"spectl", "スペクトル型"},
        {"usr", "任意色"}};
    const QString name = QString::fromUtf8(control);
    const QString last = name.mid(name.lastIndexOf(QLatin1Char('_')) + 1);
    for (const auto& [key, word] : kWords)
        if (last == QLatin1String(key))
            return QString::fromUtf8(word);
    return last;
}

// Tells the new size of the widget it watches.
class ResizeWatcher : public QObject {
public:
    ResizeWatcher(QObject* parent, std::function<void(QSize)> resized) : QObject(parent), resized_(std::move(resized)) {}

protected:
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        if (e->type() == QEvent::Resize)
            resized_(static_cast<QWidget*>(watched)->size());
        return false;
    }

private:
    std::function<void(QSize)> resized_;
};

} // namespace

Color DialogColorChooser::Choose(Color preset)
{
    const QColor picked = QColorDialog::getColor(ToQColor(preset), owner_);
    return picked.isValid() ? FromQColor(picked) : preset;
}

QString FrmMain::DefaultHelpFile()
{
    // The help sits in the data folder, beside DATA/.
    return QString::fromStdString((DataRoot() / "help" / "soranowa.html").string());
}

namespace {
// How long the export waits for the window manager to map its progress dialog.
constexpr int kMapWaitMs = 500;
// Follows a paper refusal: where the paper is chosen.
constexpr const char* kPaperIsChosenIn = "\n用紙は ﾌｧｲﾙ → プリンタの設定 の「設定」で変えられます。";

// A render that ran out of memory is told like any other failure, in the words of the
// raster's refusal.
template <class Render>
std::optional<std::string> Guarded(Render render)
{
    try {
        return render();
    } catch (const std::bad_alloc&) {
        return MemoryShortMessage(AvailableMemoryBytes()).toStdString();
    }
}

// The line of the panel file that keeps the export dialog's folder.
constexpr const char* kExportFolderKey = "exportFolder";
// The line that keeps the main window's place and size.
constexpr const char* kGeometryKey = "windowGeometry";
} // namespace

FrmMain::FrmMain(Places places, Prompter& prompter, ColorChooser* chooser, QWidget* parent)
    : QMainWindow(parent), places_(std::move(places)), prompter_(prompter),
      panel_(InitialPanel(ClampedYear(QDate::currentDate().toString(QStringLiteral("yyyy/MM/dd")).toStdString()))),
      helpFile_(DefaultHelpFile()),
      exportFolder_(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation))
{
    // Not every desktop has a documents folder; the home folder always exists.
    if (!QDir(exportFolder_).exists())
        exportFolder_ = QDir::homePath();
    InitGuiResources();
    setObjectName(QStringLiteral("frmMain"));
    setWindowTitle(ProgramName() + QStringLiteral("－") + MakerName());
    if (!chooser) {
        ownChooser_ = std::make_unique<DialogColorChooser>(this);
        chooser = ownChooser_.get();
    }
    chooser_ = chooser;

    // The place lists: prefectures 1..47, the 25th chosen, and its municipalities
    // with the 11th chosen (the first when it has fewer).
    FillPanelPlaces(panel_, places_);
    initialPanel_ = panel_;

    // The panel keeps its places; the preview takes what the window grows by. A
    // window smaller than the panel (a scale-2 screen) scrolls it.
    auto* central = new QWidget;
    central->setObjectName(QStringLiteral("frmMainClient"));
    central->setMinimumSize(kClientWidth, kClientHeight);
    auto* scroller = new QScrollArea(this);
    scroller->setObjectName(QStringLiteral("frmMainScroller"));
    scroller->setFrameShape(QFrame::NoFrame);
    scroller->setWidgetResizable(true);
    scroller->setWidget(central);
    setCentralWidget(scroller);

    pane_ = new PreviewPane(previewSurface_, central);
    BuildToolbar(central);
    BuildPlaceFrame(central);
    ShowMunicipalities();
    BuildGeneralFrames(central);
    BuildPlanetFrame(central);
    BuildColourFrame(central);
    BuildMenus();
    central->installEventFilter(new ResizeWatcher(central, [this](QSize client) { pane_->Stretch(client); }));
    for (QComboBox* box : {combo3_, combo4_})
        box->installEventFilter(new MenuKeysFirst(box, this)); // the box has the focus, its edit is its proxy
    for (QLineEdit* edit : {ownName_, ownLatitude_, ownLongitude_})
        edit->installEventFilter(new MenuKeysFirst(edit, this));
    ShowOwnPlace();
    FollowPanelChanges(central);
    resize(kClientWidth, kClientHeight + menuBar()->sizeHint().height());
    CentreOver(this, nullptr);
    // The keyboard starts on the place, the first choice of the panel; never on the
    // print button, where a stray Space would start printing.
    combo3_->setFocus(Qt::OtherFocusReason);
}

FrmMain::~FrmMain()
{
    // They draw on this window's picture and printers.
    for (QWidget* w : {saveWindow_.data(), printerWindow_.data(), versionWindow_.data(), helpWindow_.data(),
                       static_cast<QWidget*>(printPreview_.data())})
        delete w;
}

void FrmMain::BuildToolbar(QWidget* central)
{
    struct Tool {
        const char* name;
        const char* icon;
        const char* tip;
        void (FrmMain::*slot)();
    };
    // Left to right as the buttons stand: print, printer, preview, clear, save, help.
    const Tool tools[] = {
        {"Command2", ":/icons/print.svg", "早見盤印刷", &FrmMain::PrintCommand},
        {"Command5", ":/icons/printer-setup.svg", "ﾌﾟﾘﾝﾀ設定", &FrmMain::OpenPrinter},
        {"Command1", ":/icons/preview.svg", "ﾌﾟﾚﾋﾞｭｰ", &FrmMain::PreviewCommand},
        {"Command4", ":/icons/clear.svg", "ﾌﾟﾚﾋﾞｭｰ消去", &FrmMain::ClearPreview},
        {"Command3", ":/icons/save.svg", "ﾌﾟﾚﾋﾞｭｰ保存", &FrmMain::OpenSave},
        {"Command6", ":/icons/help.svg", "ﾍﾙﾌﾟ", &FrmMain::OpenHelp},
    };
    constexpr int kToolX[] = {120, 600, 1080, 1560, 2040, 2520, 3000, 3480};
    constexpr int kToolY = 60;
    constexpr int kToolSide = 375;
    int i = 0;
    for (const Tool& t : tools) {
        auto* b = new QToolButton(central);
        b->setObjectName(QString::fromUtf8(t.name));
        b->setIcon(QIcon(QString::fromUtf8(t.icon)));
        b->setIconSize(QSize(18, 18));
        b->setToolTip(QString::fromUtf8(t.tip));
        b->setGeometry(TwipRect(kToolX[i++], kToolY, kToolSide, kToolSide));
        connect(b, &QToolButton::clicked, this, t.slot);
    }
    auto* quit = new QToolButton(central);
    quit->setObjectName(QStringLiteral("Command8"));
    quit->setText(QStringLiteral("×"));
    quit->setToolTip(QStringLiteral("終了"));
    quit->setGeometry(TwipRect(kToolX[6], kToolY, kToolSide, kToolSide));
    connect(quit, &QToolButton::clicked, this, &FrmMain::QuitCommand);

    auto* assembled = new QToolButton(central);
    assembled->setObjectName(QStringLiteral("Command9"));
    assembled->setIcon(QIcon(QStringLiteral(":/icons/assembled.svg")));
    assembled->setIconSize(QSize(18, 18));
    assembled->setToolTip(QStringLiteral("組立表示"));
    assembled->setGeometry(TwipRect(kToolX[7], kToolY, kToolSide, kToolSide));
    connect(assembled, &QToolButton::clicked, this, &FrmMain::OpenAssembled);
}

void FrmMain::BuildMenus()
{
    auto add = [this](QMenu* menu, const char* name, const char* text, const char* keys, void (FrmMain::*slot)()) {
        QAction* a = menu->addAction(QString::fromUtf8(text));
        a->setObjectName(QString::fromUtf8(name));
        if (keys)
            a->setShortcut(QKeySequence(QString::fromUtf8(keys)));
        connect(a, &QAction::triggered, this, slot);
    };
    QMenu* file = menuBar()->addMenu(QStringLiteral("ﾌｧｲﾙ(&F)"));
    add(file, "mnuOpen", "開く…(&O)", "Ctrl+O", &FrmMain::OpenDesign);
    add(file, "mnuSaveAs", "名前を付けて保存…(&A)", "Ctrl+Shift+S", &FrmMain::SaveDesignAs);
    file->addSeparator();
    add(file, "mnuSave", "プレビュー保存(&S)", "Ctrl+S", &FrmMain::OpenSave);
    add(file, "mnuExport", "書き出し…(&E)", "Ctrl+E", &FrmMain::ExportCommand);
    file->addSeparator();
    add(file, "mnuPrinterSet", "プリンタの設定(&U)", "Ctrl+U", &FrmMain::OpenPrinter);
    add(file, "mnuPrintPreview", "印刷プレビュー(&R)", nullptr, &FrmMain::PrintPreview);
    add(file, "mnuPrint", "早見盤の印刷(&P)", "Ctrl+P", &FrmMain::PrintCommand);
    file->addSeparator();
    add(file, "mnuQuite", "ソラノワ舎の終了(&Q)", "Ctrl+Q", &FrmMain::QuitCommand);
    QMenu* edit = menuBar()->addMenu(QStringLiteral("編集(&E)"));
    add(edit, "mnuView", "プレビュー(&V)", "Ctrl+V", &FrmMain::PreviewCommand);
    add(edit, "mnuDel", "プレビュー消去(&D)", "Ctrl+D", &FrmMain::ClearPreview);
    add(edit, "mnuAssembled", "組立表示(&K)", "Ctrl+K", &FrmMain::OpenAssembled);
    edit->addSeparator();
    add(edit, "mnuReset", "初期設定に戻す(&R)", nullptr, &FrmMain::ResetPanel);
    QMenu* view = menuBar()->addMenu(QStringLiteral("表示(&V)"));
    add(view, "mnuZoomIn", "拡大(&I)", "Ctrl++", &FrmMain::ZoomIn);
    add(view, "mnuZoomOut", "縮小(&O)", "Ctrl+-", &FrmMain::ZoomOut);
    add(view, "mnuZoomFit", "全体を表示(&W)", "Ctrl+0", &FrmMain::ZoomFit);
    add(view, "mnuZoomActual", "実寸で表示(&A)", "Ctrl+1", &FrmMain::ZoomActual);
    QMenu* help = menuBar()->addMenu(QStringLiteral("ﾍﾙﾌﾟ(&H)"));
    add(help, "mnuMokuji", "目次(&H)", "Ctrl+H", &FrmMain::OpenHelp);
    help->addSeparator();
    add(help, "mnuVer", "ﾊﾞｰｼﾞｮﾝ情報(&A)", nullptr, &FrmMain::OpenVersion);
    // Second keys: F1 and F5 as on most desktops, and Ctrl+= for keyboards where
    // plus needs Shift. Ctrl+V is paste in the place boxes; F5 previews from anywhere.
    const std::pair<const char*, const char*> second[] = {
        {"mnuView", "F5"}, {"mnuMokuji", "F1"}, {"mnuZoomIn", "Ctrl+="}};
    for (const auto& [name, keys] : second)
        if (auto* a = findChild<QAction*>(QString::fromUtf8(name)))
            a->setShortcuts({a->shortcut(), QKeySequence(QString::fromUtf8(keys))});
}

void FrmMain::ZoomIn() { pane_->ZoomIn(); }
void FrmMain::ZoomOut() { pane_->ZoomOut(); }
void FrmMain::ZoomFit() { pane_->Fit(); }
void FrmMain::ZoomActual() { pane_->SetZoom(1); }

void FrmMain::BuildPlaceFrame(QWidget* central)
{
    QGroupBox* f = Frame(central, PanelFrame::Place, TwipRect(0, 480, 4335, 615));
    // The place lists have no labels: their entries name themselves.
    combo3_ = Combo(f, "Combo3", panel_, 6, 16, 96);
    combo3_->setMaxVisibleItems(24);
    // The prefectures are found by name or reading, as the municipalities are.
    for (int i = 0; i < combo3_->count(); ++i)
        combo3_->setItemData(i, SearchText(combo3_->itemText(i), FromUtf8(places_.raw[static_cast<std::size_t>(i + 1)][0].reading)),
                             kPlaceSearchRole);
    MakeSearchable(combo3_);
    combo4_ = Combo(f, "Combo4", panel_, 106, 16, 176);
    combo4_->setMaxVisibleItems(24);
    // 北海道 alone has 189 municipalities, and a town's prefecture is not always
    // known: the list also searches the whole country by typing.
    MakeSearchableAcross(combo4_, places_, [this](int p, int m) { ChoosePlace(p, m); });
    // A new prefecture refills the municipality list at once and chooses its first
    // municipality, so no render ever falls back on the prefecture row.
    connect(combo3_, &QComboBox::currentIndexChanged, this, [this](int i) {
        if (i >= 0)
            FillMunicipalities(i + 1);
    });
    QLabel* note = Label(f, QStringLiteral("市役所・町村役場の所在地"), 60, 0, 200, 14);
    note->setFont(SmallFont(this, 7.5));
    note->setGeometry(60, 0, note->sizeHint().width(), 14);
    officeNote_ = note; // says where the lists' places lie: hidden with them

    // A place of one's own (a school's grounds, an observing site): its tick box at the
    // right of the title row; ticked, its name and coordinates take the lists' row.
    QCheckBox* own = Check(f, "CheckIdoKeido", panel_, 0, 0);
    own->setFont(SmallFont(this, 7.5));
    constexpr int kRightGap = 4;
    const int ownWidth = own->sizeHint().width();
    own->setGeometry(f->width() - ownWidth - kRightGap, 0, ownWidth, kTitleRow);
    ownName_ = TextBox(f, "TextBasho", panel_, 6, 16, 104);
    ownName_->setPlaceholderText(QStringLiteral("名前（%1 文字まで）").arg(kOwnNameMaxChars));
    ownName_->setMaxLength(static_cast<int>(kOwnNameMaxChars));
    ownLatitude_ = TextBox(f, "TextIdo", panel_, 138, 16, 56);
    ownLatitude_->setPlaceholderText(QStringLiteral("35.0000"));
    ownLongitude_ = TextBox(f, "TextKeido", panel_, 226, 16, 58);
    ownLongitude_->setPlaceholderText(QStringLiteral("135.0000"));
    ownLabels_ = {CaptionLabel(f, ownLatitude_, 114, 16, 24), CaptionLabel(f, ownLongitude_, 200, 16, 24)};
    connect(own, &QCheckBox::toggled, this, [this](bool on) {
        if (on)
            StartOwnPlace();
        ShowOwnPlace();
    });
}

void FrmMain::StartOwnPlace()
{
    // A first own place starts from the municipality chosen: its name and coordinates
    // are the nearest guess, and the user corrects them.
    if (!panel_.textBasho.empty() || !panel_.textIdo.empty() || !panel_.textKeido.empty())
        return;
    const int p = panel_.combo3.selected + 1, m = panel_.combo4.selected + 1;
    const PlaceEntry& place = PlaceAt(places_.table, p, m);
    if (place.name.empty())
        return;
    const QString full = FromUtf8(PrefectureName(places_.table, p) + place.name);
    ownName_->setText(full.size() <= static_cast<int>(kOwnNameMaxChars) ? full : FromUtf8(place.name));
    constexpr int kDecimals = 4; // 0.0001° is 11 m: a school's grounds
    ownLatitude_->setText(QString::number(place.latitude, 'f', kDecimals));
    ownLongitude_->setText(QString::number(place.longitude, 'f', kDecimals));
}

void FrmMain::ShowOwnPlace()
{
    const bool own = panel_.checkIdoKeido;
    for (QWidget* w : {static_cast<QWidget*>(combo3_), static_cast<QWidget*>(combo4_), static_cast<QWidget*>(officeNote_)})
        w->setVisible(!own);
    for (QWidget* w : {static_cast<QWidget*>(ownName_), static_cast<QWidget*>(ownLatitude_),
                       static_cast<QWidget*>(ownLongitude_), static_cast<QWidget*>(ownLabels_[0]),
                       static_cast<QWidget*>(ownLabels_[1])})
        w->setVisible(own);
}

void FrmMain::FillMunicipalities(int prefectureNo)
{
    PanelList& list = panel_.combo4;
    list.entries = MunicipalityNames(places_, prefectureNo);
    list.selected = list.entries.empty() ? -1 : 0;
    ShowMunicipalities();
}

void FrmMain::ChoosePlace(int prefectureNo, int municipalityNo)
{
    if (panel_.combo3.selected != prefectureNo - 1) {
        const QSignalBlocker block(combo3_);
        combo3_->setCurrentIndex(prefectureNo - 1);
        panel_.combo3.selected = prefectureNo - 1;
        panel_.combo4.entries = MunicipalityNames(places_, prefectureNo);
    }
    panel_.combo4.selected = municipalityNo - 1;
    ShowMunicipalities();
    RefreshAssembled();
}

void FrmMain::ShowMunicipalities()
{
    const PanelList& list = panel_.combo4;
    const QSignalBlocker block(combo4_);
    combo4_->clear();
    const int prefectureNo = panel_.combo3.selected + 1;
    for (std::size_t i = 0; i < list.entries.size(); ++i) {
        const QString name = FromUtf8(list.entries[i]);
        // A municipality row's second text is its reading.
        const PlaceEntry& place = PlaceAt(places_.table, prefectureNo, static_cast<int>(i) + 1);
        combo4_->addItem(name);
        combo4_->setItemData(static_cast<int>(i), SearchText(name, FromUtf8(place.extraText)), kPlaceSearchRole);
    }
    combo4_->setCurrentIndex(list.selected);
}

void FrmMain::BuildGeneralFrames(QWidget* central)
{
    // 全般: the versions, the cover switch and the radius.
    QGroupBox* g = Frame(central, PanelFrame::General, TwipRect(0, 1125, 1500, 1590));
    Check(g, "Check8", panel_, 6, 16);
    Check(g, "Check9", panel_, 6, 16 + kRow);
    Label(g, QStringLiteral("＋"), 4, 16 + 2 * kRow, 12, kRow);
    Check(g, "Check5", panel_, 18, 16 + 2 * kRow);
    QComboBox* radius = Combo(g, "ComboR", panel_, 6, 84, 44);
    CaptionLabel(g, radius, 6, 68, -1, 16);
    UnitLabel(g, radius, 54, 84);

    // 星座: figures, names, triangles, line width and name size.
    QGroupBox* s = Frame(central, PanelFrame::Constellations, TwipRect(1530, 1125, 1380, 1590));
    Check(s, "Check2", panel_, 6, 16);
    Check(s, "Check3", panel_, 6, 16 + kRow);
    Check(s, "Check12", panel_, 6, 16 + 2 * kRow);
    CaptionLabel(s, Combo(s, "Combo5", panel_, 50, 64, 38), 6, 64);
    // In the small face, as in the 惑星 frame: at 9 points it runs under its list.
    CaptionLabel(s, Combo(s, "Combo2", panel_, 50, 84, 38), 6, 84)->setFont(SmallFont(this, 7.5));

    // その他: Milky Way, grid, equator, ecliptic and their widths.
    QGroupBox* o = Frame(central, PanelFrame::Other, TwipRect(2940, 1125, 1395, 1590));
    Check(o, "Check1", panel_, 6, 16);
    Check(o, "Check4", panel_, 3, 16 + kRow, 44);
    Check(o, "Check10", panel_, 47, 16 + kRow, 44);
    Check(o, "Check6", panel_, 3, 16 + 2 * kRow, 44);
    Check(o, "Check7", panel_, 47, 16 + 2 * kRow, 44);
    CaptionLabel(o, Combo(o, "Combo7", panel_, 50, 64, 38), 6, 64);
    CaptionLabel(o, Combo(o, "Combo6", panel_, 50, 84, 38), 6, 84);

    // 恒星: filled stars and the faintest magnitude.
    QGroupBox* k = Frame(central, PanelFrame::Stars, TwipRect(0, 2730, 1500, 990));
    Check(k, "Check11", panel_, 6, 16);
    CaptionLabel(k, Combo(k, "Combo1", panel_, 56, 38, 38), 6, 38);

    // 天文成象: the Edo-era asterisms and kanji dates.
    QGroupBox* e = Frame(central, PanelFrame::Edo, TwipRect(1530, 2730, 2805, 990));
    Check(e, "Check13", panel_, 6, 16);
    Check(e, "Check14", panel_, 92, 16);
    QLabel* note = Label(e, QStringLiteral("幕府天文方鷹野一雲選定の星座(一部)を表示(開発中)"), 6, 34, 175, 28);
    note->setWordWrap(true);
    note->setFont(SmallFont(this, 7.5));
    // The kit's names, cut lines, check bar and guide page: in this frame's free title
    // row, in the small face, as 精密な日付目盛り sits in the planet frame's.
    QCheckBox* guide = Check(e, "CheckKumitate", panel_, 60, 0);
    guide->setFont(SmallFont(this, 7.5));
    guide->setGeometry(60, 0, guide->sizeHint().width(), kTitleRow);
}

void FrmMain::BuildPlanetFrame(QWidget* central)
{
    QGroupBox* f = Frame(central, PanelFrame::Planets, TwipRect(0, 3735, 4335, 1815));
    CaptionLabel(f, Combo(f, "ComboNen", panel_, 18, 14, 58), 4, 14);
    CaptionLabel(f, Combo(f, "ComboGatsu", panel_, 96, 14, 44), 82, 14);
    CaptionLabel(f, Combo(f, "ComboNichi", panel_, 160, 14, 44), 146, 14);

    const QFont small = SmallFont(this, 7.5);
    // The date ring made exact for the year chosen below: in the frame's title row,
    // in the small face, like the place frame's note.
    QCheckBox* precise = Check(f, "CheckSeimitsu", panel_, 60, 0);
    precise->setFont(small);
    precise->setGeometry(60, 0, precise->sizeHint().width(), kTitleRow);
    // The class preset (names and planet dates of at least 2.5 mm) beside it, the only
    // title row with room for it.
    constexpr int kTitleGap = 8;
    const int largeX = 60 + precise->width() + kTitleGap;
    QCheckBox* large = Check(f, "CheckOokiiMoji", panel_, largeX, 0);
    large->setFont(small);
    large->setGeometry(largeX, 0, large->sizeHint().width(), kTitleRow);
    for (int m = 1; m <= 12; ++m) {
        QLabel* l = Label(f, QString::number(m), kMonthX + (m - 1) * kMonthStep, 36, kMonthStep, 12);
        l->setFont(small);
    }
    Label(f, QStringLiteral("(月)"), kMonthX + 12 * kMonthStep, 36, 26, 12)->setFont(small);

    // A row a planet, top to bottom: its tick box, then its month boxes.
    const std::pair<const char*, const char*> rows[] = {
        {"CheckKinse", "CheckKin"}, {"CheckKase", "CheckKa"}, {"CheckMokuse", "CheckMoku"}, {"CheckDose", "CheckDo"}};
    int y = 50;
    for (const auto& [planet, monthBoxes] : rows) {
        Check(f, planet, panel_, 2, y, kMonthX - 2);
        const SettingsField& months = Row(monthBoxes);
        for (int m = 1; m <= 12; ++m) {
            QCheckBox* box = Box(f, QString::fromUtf8(months.control) + QString::number(m), QString(),
                                 kMonthX + (m - 1) * kMonthStep, y,
                                 panel_.months[static_cast<std::size_t>(months.planet)][static_cast<std::size_t>(m)],
                                 kMonthStep);
            box->setAccessibleName(QStringLiteral("%1 %2").arg(Caption(months)).arg(m));
        }
        y += kRow;
    }

    // The planets' text size and line width, in the column right of the months.
    constexpr int kSideX = 246;
    CaptionLabel(f, Combo(f, "ComboPFntSize", panel_, kSideX, 30, 38), kSideX, 14, 40, 16)->setFont(small);
    CaptionLabel(f, Combo(f, "ComboPwidth", panel_, kSideX, 70, 38), kSideX, 54, 40, 16)->setFont(small);
}

void FrmMain::BuildColourFrame(QWidget* central)
{
    QGroupBox* f = Frame(central, PanelFrame::Colours, TwipRect(0, 5580, 4335, 4695));
    const auto& groups = ColorGroups();
    for (int g = 0; g < kColorGroupCount; ++g) {
        const ColorGroup& group = groups[static_cast<std::size_t>(g)];
        const int y = 14 + g * kColourRow;
        QLabel* caption = Label(f, QString::fromUtf8(group.caption), 6, y, kOptionX - 8, kColourRow);
        auto* buttons = new QButtonGroup(f);
        colourGroups_[static_cast<std::size_t>(g)] = buttons;
        for (std::size_t i = 0; i < group.options.size(); ++i) {
            const ColorOption& opt = group.options[i];
            const Color swatch = opt.isUser ? panel_.userSwatch[static_cast<std::size_t>(g)] : opt.swatch;
            auto* b = new SwatchOption(QString::fromUtf8(opt.mark), ToQColor(swatch), f);
            b->setObjectName(QString::fromUtf8(opt.control));
            // A screen reader cannot see the swatch: the option says its colour.
            b->setAccessibleName(QString::fromUtf8(group.caption) + QLatin1Char(' ') + ColourWord(opt.control));
            b->setGeometry(kOptionX + static_cast<int>(i) * kOptionStep, y, kOptionStep, kColourRow);
            if (opt.isUser)
                userOptions_[static_cast<std::size_t>(g)] = b;
            buttons->addButton(b, static_cast<int>(i));
            if (i == 0)
                caption->setBuddy(b);
        }
        buttons->button(panel_.colorOption[static_cast<std::size_t>(g)])->setChecked(true);
        connect(buttons, &QButtonGroup::idClicked, this, [this, g](int id) {
            int& selected = panel_.colorOption[static_cast<std::size_t>(g)];
            if (id == selected)
                return; // choosing the chosen option again is no new choice
            selected = id;
            if (ColorGroups()[static_cast<std::size_t>(g)].options[static_cast<std::size_t>(id)].isUser) {
                ChooseUserColor(g, panel_, settings_, *chooser_);
                ShowSwatch(g);
            }
        });
    }
    const int legendY = 14 + kColorGroupCount * kColourRow;
    QLabel* mark = Label(f, QStringLiteral("■"), 6, legendY, 14, 16);
    QPalette pal = mark->palette();
    pal.setColor(QPalette::WindowText, ToQColor(kButtonShadow));
    mark->setPalette(pal);
    Label(f, QStringLiteral("…任意色設定"), 20, legendY, -1, 16);
    Label(f, QStringLiteral("型…ｽﾍﾟｸﾄﾙ型"), 130, legendY, -1, 16);
}

void FrmMain::ShowPanel()
{
    auto check = [this](const QString& name, bool on) {
        if (auto* c = findChild<QCheckBox*>(name)) {
            const QSignalBlocker block(c);
            c->setChecked(on);
        }
    };
    std::vector<SettingsField> rows = SettingsFields();
    rows.insert(rows.end(), PanelOnlySwitches().begin(), PanelOnlySwitches().end());
    for (const SettingsField& f : rows) {
        const QString control = QString::fromUtf8(f.control);
        switch (f.kind) {
        case FieldKind::Switch:
            if (f.box)
                check(control, panel_.*f.box);
            break;
        case FieldKind::List:
            if (f.list && f.list != &PanelModel::combo4)
                if (auto* c = findChild<QComboBox*>(control)) {
                    const QSignalBlocker block(c);
                    c->setCurrentIndex((panel_.*f.list).selected);
                }
            break;
        case FieldKind::Months:
            for (int m = 1; m <= 12; ++m)
                check(control + QString::number(m),
                      panel_.months[static_cast<std::size_t>(f.planet)][static_cast<std::size_t>(m)]);
            break;
        case FieldKind::Text:
            if (auto* e = findChild<QLineEdit*>(control)) {
                const QSignalBlocker block(e);
                e->setText(FromUtf8(panel_.*f.text));
            }
            break;
        case FieldKind::Colour:
        case FieldKind::Derived:
            break;
        }
    }
    ShowOwnPlace();
    for (int g = 0; g < kColorGroupCount; ++g) {
        const auto gi = static_cast<std::size_t>(g);
        if (QAbstractButton* b = colourGroups_[gi]->button(panel_.colorOption[gi]))
            b->setChecked(true);
        ShowSwatch(g);
    }
    // The municipalities follow the prefecture the panel holds.
    ShowMunicipalities();
}

void FrmMain::UsePanelFile(const QString& path)
{
    panelFile_ = path;
    const std::optional<std::string> text = ReadPanelFile(path);
    if (!text)
        return;
    // What cannot be read back keeps its start-up value, without a word: the file
    // may come from another version of the program.
    panel_ = RestorePanel(*text, initialPanel_, settings_, MunicipalityListerOf(places_));
    ShowPanel();
    // The export dialog's folder and the window's place are kept beside the panel
    // (lines the panel's own reader passes over); a folder that is gone leaves the
    // default, a place off every screen the centred one.
    const std::string folderKey = std::string(kExportFolderKey) + "=";
    const std::string geometryKey = std::string(kGeometryKey) + "=";
    std::size_t at = 0;
    while (at < text->size()) {
        const std::size_t end = std::min(text->find('\n', at), text->size());
        std::string line = text->substr(at, end - at);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.rfind(folderKey, 0) == 0) {
            const QString folder = QString::fromStdString(line.substr(folderKey.size()));
            if (!folder.isEmpty() && QDir(folder).exists())
                exportFolder_ = folder;
        } else if (line.rfind(geometryKey, 0) == 0) {
            // restoreGeometry itself moves a window back onto a screen it has left.
            restoreGeometry(QByteArray::fromBase64(QByteArray::fromStdString(line.substr(geometryKey.size()))));
        }
        at = end + 1;
    }
}

bool FrmMain::StorePanelFile()
{
    if (panelFile_.isEmpty())
        return false;
    const std::string text = StorePanel(panel_) + kExportFolderKey + "=" + exportFolder_.toStdString() + "\n" +
                             kGeometryKey + "=" + saveGeometry().toBase64().toStdString() + "\n";
    QString error;
    if (WritePanelFile(panelFile_, text, &error))
        return true;
    if (!panelLossTold_) {
        panelLossTold_ = true;
        prompter_.Tell(this, QStringLiteral("今の設定を次回のために残せません。次の起動では前に残した設定か初期設定で始まります。\n%1")
                                 .arg(error));
    }
    return false;
}

void FrmMain::ResetPanel()
{
    if (!prompter_.Ask(this, QStringLiteral("初期設定に戻しますか？")))
        return;
    panel_ = initialPanel_;
    settings_ = RenderSettings{};
    ShowPanel();
    RefreshAssembled();
}

void FrmMain::closeEvent(QCloseEvent* e)
{
    StorePanelFile(); // a panel that cannot be kept is no reason to keep the window
    // The program ends with its main window: no help or printer window stays behind
    // with the process running on.
    for (QWidget* w : AuxiliaryWindows())
        w->close();
    QMainWindow::closeEvent(e);
}

std::vector<QWidget*> FrmMain::AuxiliaryWindows() const
{
    std::vector<QWidget*> open;
    for (QWidget* w : {saveWindow_.data(), printerWindow_.data(), versionWindow_.data(), helpWindow_.data(),
                       static_cast<QWidget*>(printPreview_.data()), static_cast<QWidget*>(assembled_.data())})
        if (w)
            open.push_back(w);
    return open;
}

void FrmMain::ShowSwatch(int group)
{
    userOptions_[static_cast<std::size_t>(group)]->SetSwatch(
        ToQColor(panel_.userSwatch[static_cast<std::size_t>(group)]));
}

bool FrmMain::VersionChosen()
{
    if (panel_.check8 || panel_.check9)
        return true;
    prompter_.Tell(this, QStringLiteral("全天用か南天用にチェックを入れてください"));
    return false;
}

bool FrmMain::PlaceChosen()
{
    if (const std::optional<std::string> refusal = OwnPlaceRefusal(panel_, true)) {
        prompter_.Warn(this, QStringLiteral("緯度・経度を指定した観測地を描けません。\n") + FromUtf8(*refusal));
        return false;
    }
    if (panel_.combo4.selected >= 0)
        return true;
    prompter_.Tell(this, QString::fromUtf8(kNoMunicipalityMessage));
    return false;
}

bool FrmMain::CaptureForRender()
{
    if (!AnyVersionTicked(panel_))
        return false;
    CaptureRenderSettings(panel_, settings_);
    return true;
}

void FrmMain::PreviewCommand()
{
    if (!VersionChosen() || !PlaceChosen())
        return;
    const BusyCursor busy;
    // Drawn at the device pixels of the screen the window is on now.
    previewSurface_.SetScreenRatio(devicePixelRatioF());
    if (CaptureForRender())
        pane_->ShowSquarePicture(PictureSide(PreviewScale(settings_.radiusCm)));
    const std::optional<std::string> error = Guarded([&] { return sn::PreviewCommand(panel_, settings_, places_, previewSurface_, ctx_); });
    pane_->Refresh();
    if (error)
        prompter_.Warn(this, QStringLiteral("描画できませんでした：\n") + FromUtf8(*error));
}

QPrinter* FrmMain::PrinterForSheets()
{
    QPrinter* printer = printers_.Current();
    if (!printer) {
        prompter_.Warn(this, QStringLiteral("プリンタがインストールされていません"));
        return nullptr;
    }
    return VersionChosen() && PlaceChosen() ? printer : nullptr;
}

void FrmMain::PrintCommand()
{
    QPrinter* printer = PrinterForSheets();
    if (!printer)
        return;
    CaptureForRender();
    PrinterSurface surface(*printer);
    const PageArea page = PrinterPage(*printer);
    // A sheet the paper cannot hold is told before the question, and nothing is sent.
    if (const KitLayout kit = LayOutKit(settings_, page, surface.TwipsPerPixelX()); kit.refusal) {
        prompter_.Warn(this, FromUtf8(*kit.refusal) + QString::fromUtf8(kPaperIsChosenIn));
        return;
    }
    const int sheets = SheetCount(page, surface.TwipsPerPixelX());
    const QString what = QStringLiteral("%1 に %2 枚（用紙 %3、各 %4 部）")
                             .arg(printers_.CurrentName())
                             .arg(sheets)
                             .arg(printer->pageLayout().pageSize().name())
                             .arg(printer->copyCount());
    if (!prompter_.Ask(this, QStringLiteral("印刷しますか？\n") + what))
        return;
    std::optional<std::string> error;
    {
        const BusyCursor busy;
        error = Guarded([&] { return PrintOnPaper(panel_, settings_, places_, &surface, page, ctx_); });
    }
    if (error) {
        statusBar()->showMessage(QStringLiteral("印刷できませんでした"));
        prompter_.Warn(this, QStringLiteral("印刷できませんでした：\n") + FromUtf8(*error));
        return;
    }
    statusBar()->showMessage(what + QStringLiteral("を送りました"));
}

int FrmMain::SheetCount(const PageArea& page, double twipsPerPixel)
{
    // The sheets counted as the print command lays them out, drawing nothing.
    class Counter : public DrawingSurface {
    public:
        explicit Counter(double tpp) : tpp_(tpp) {}
        void Circle(double, double, double, std::optional<Color>, std::optional<ArcAngles>,
                    std::optional<double>) override {}
        void Line(double, double, double, double, std::optional<Color>) override {}
        void FilledBox(double, double, double, double, Color) override {}
        void PSet(double, double, std::optional<Color>) override {}
        void TextOut(const TextRun&) override {}
        void Cls() override {}
        void EndDoc() override { ++sheets; }
        double TwipsPerPixelX() const override { return tpp_; }
        double TwipsPerPixelY() const override { return tpp_; }
        int sheets = 0;

    private:
        double tpp_;
    };
    Counter counter(twipsPerPixel);
    RenderContext scratch;
    if (PrintOnPaper(panel_, settings_, places_, &counter, page, scratch))
        return 0;
    return counter.sheets;
}

void FrmMain::PrintPreview()
{
    QPrinter* printer = PrinterForSheets();
    if (!printer)
        return;
    // As the print command draws: from the printable area, laid out on the paper.
    const PageArea page = PrinterPage(*printer);
    SheetCollector sheets(kTwipsPerInch / printer->resolution());
    CaptureForRender();
    if (const std::optional<std::string> error =
            Guarded([&] { return PrintOnPaper(panel_, settings_, places_, &sheets, page, ctx_); })) {
        prompter_.Warn(this, QStringLiteral("印刷プレビューを作れませんでした：\n") + FromUtf8(*error));
        return;
    }
    // A window shows one printer's paper; another printer gets a window of its own.
    if (printPreview_ && &printPreview_->Printer() != printer)
        delete printPreview_.data();
    if (!printPreview_)
        printPreview_ = new PrintPreviewWindow(*printer, printerWindow_ ? printerWindow_.data() : this);
    printPreview_->Show(sheets.TakeSheets());
}

void FrmMain::SetFileChooser(SaveFileChooser* chooser)
{
    ownFileChooser_.reset();
    fileChooser_ = chooser;
}

FrmMain::ExportResult FrmMain::ExportTo(const QString& path, const ExportChoice& choice,
                                       const std::function<void(int)>& afterSheet)
{
    CaptureForRender();
    const QStringList labels = SheetLabels(panel_, choice.paper != nullptr);
    SheetExport job{path, choice.format, choice.dpi, choice.paper};
    if (choice.format != DocumentFormat::Pdf)
        job.sheetFiles = ExportTargets(path, choice, labels);
    job.afterSheet = afterSheet;
    // Nothing of a failed job is put in place: files of the same name stay as they were.
    const SheetFiles written = ExportSheets(panel_, settings_, places_, ctx_, job);
    return {written.files, written.error ? FromUtf8(*written.error) : QString()};
}

void FrmMain::ExportCommand()
{
    if (!VersionChosen() || !PlaceChosen())
        return;
    if (!fileChooser_) {
        ownFileChooser_ = std::make_unique<DialogSaveFileChooser>();
        fileChooser_ = ownFileChooser_.get();
    }
    const QStringList filters = ExportFilters();
    const ExportChoice& last = ExportChoices()[static_cast<std::size_t>(exportFilter_)];
    const QString start = QDir(exportFolder_).filePath(WithSuffix(QStringLiteral("早見盤"), last));
    int filter = exportFilter_;
    const QString chosen = fileChooser_->Choose(this, start, filters, filter);
    if (chosen.isEmpty())
        return;
    exportFilter_ = filter;
    exportFolder_ = QFileInfo(chosen).absolutePath();
    const ExportChoice& choice = ExportChoices()[static_cast<std::size_t>(filter)];
    const QString path = WithSuffix(chosen, choice);

    // The file dialog asked about the name it was given; any other file of the set
    // that is there already is asked about here, all at once.
    const QStringList labels = SheetLabels(panel_, choice.paper != nullptr);
    QStringList there;
    for (const QString& target : ExportTargets(path, choice, labels))
        if (target != chosen && QFileInfo::exists(target))
            there << QFileInfo(target).fileName();
    if (!there.isEmpty() &&
        !prompter_.Ask(this, QStringLiteral("次のファイルはすでにあります。置き換えますか？\n") +
                                 there.join(QLatin1Char('\n'))))
        return;

    const auto counted = [&labels](int done) {
        return QStringLiteral("書き出しています…（%1／%2 枚）").arg(done).arg(labels.size());
    };
    // Its text keeps one length, so the dialog never resizes while it is drawn.
    QProgressDialog progress(counted(0), QStringLiteral("中止"), 0, static_cast<int>(labels.size()), this);
    progress.setObjectName(QStringLiteral("ExportProgress"));
    progress.setWindowTitle(ProgramName());
    progress.setWindowModality(Qt::WindowModal);
    progress.setMinimumDuration(0);
    progress.setAutoClose(false);
    progress.setAutoReset(false); // the bar stays full while the last file is put in place
    progress.setValue(0);
    progress.show();
    // The dialog is mapped and painted, and the closed file dialog's place painted over,
    // before the first sheet is drawn: until it ends no event is seen.
    QElapsedTimer waited;
    waited.start();
    while (!(progress.windowHandle() && progress.windowHandle()->isExposed()) && waited.elapsed() < kMapWaitMs)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, kMapWaitMs);
    progress.repaint();
    QCoreApplication::processEvents();
    bool cancelled = false;
    ExportResult result;
    {
        const BusyCursor busy;
        result = ExportTo(path, choice, [&](int sheet) {
            progress.setLabelText(counted(sheet));
            progress.setValue(sheet);
            QCoreApplication::processEvents();
            if (progress.wasCanceled()) {
                cancelled = true;
                throw std::runtime_error("中止");
            }
        });
    }
    progress.close();
    if (cancelled) {
        statusBar()->showMessage(QStringLiteral("書き出しを中止しました。ファイルは書いていません。"));
        return;
    }
    if (!result.error.isEmpty()) {
        prompter_.Warn(this, QStringLiteral("書き出せませんでした：\n") + result.error);
        return;
    }
    statusBar()->showMessage(QStringLiteral("%1 個のファイルに書き出しました（%2）").arg(result.files.size()).arg(exportFolder_));
    prompter_.Tell(this, QStringLiteral("書き出しました：\n") + result.files.join(QLatin1Char('\n')));
}

void FrmMain::ClearPreview() { pane_->Clear(); }

namespace {
DesignFileChooser& ChooserOr(DesignFileChooser* given, std::unique_ptr<DesignFileChooser>& own)
{
    if (given)
        return *given;
    if (!own)
        own = std::make_unique<DialogDesignFileChooser>();
    return *own;
}
} // namespace

void FrmMain::OpenDesign()
{
    const QString folder = designFile_.isEmpty() ? exportFolder_ : QFileInfo(designFile_).absolutePath();
    const QString path = ChooserOr(designChooser_, ownDesignChooser_).Open(this, folder);
    if (!path.isEmpty())
        OpenDesignFile(path);
}

bool FrmMain::OpenRequestedDesign(const QString& path)
{
    ShowInFront(this);
    if (path.isEmpty())
        return true;
    const QFileInfo file(path);
    QString problem;
    if (!file.isAbsolute())
        problem = QStringLiteral("は絶対パスではありません");
    else if (!file.exists())
        problem = QStringLiteral("が見つかりません");
    else if (!file.isFile())
        problem = QStringLiteral("は通常のファイルではありません");
    else if (file.size() > kDesignMaxBytes)
        problem = QStringLiteral("は %1 バイトです。設計ファイルは %2 バイトまでです").arg(file.size()).arg(kDesignMaxBytes);
    else if (!file.isReadable())
        problem = QStringLiteral("を読む権限がありません");
    if (!problem.isEmpty()) {
        prompter_.Warn(this, QStringLiteral("設計を開けませんでした：\n") + path + QLatin1Char(' ') + problem);
        return false;
    }
    return OpenDesignFile(path);
}

bool FrmMain::OpenDesignFile(const QString& path)
{
    RenderSettings settings;
    const DesignRead read = ReadDesign(path, initialPanel_, settings, MunicipalityListerOf(places_));
    if (!read.panel) {
        prompter_.Warn(this, QStringLiteral("設計を開けませんでした：\n") + read.error);
        return false;
    }
    panel_ = *read.panel;
    settings_ = settings;
    designFile_ = path;
    ShowPanel();
    RefreshAssembled();
    statusBar()->showMessage(QStringLiteral("設計を開きました：") + path);
    return true;
}

void FrmMain::SaveDesignAs()
{
    const QString suffix = QLatin1Char('.') + QString::fromUtf8(kDesignSuffix);
    const QString start = designFile_.isEmpty() ? QDir(exportFolder_).filePath(QStringLiteral("早見盤") + suffix) : designFile_;
    QString path = ChooserOr(designChooser_, ownDesignChooser_).Save(this, start);
    if (path.isEmpty())
        return;
    if (!path.endsWith(suffix))
        path += suffix;
    if (const std::optional<QString> error = WriteDesign(path, panel_)) {
        prompter_.Warn(this, QStringLiteral("設計を保存できませんでした：\n") + *error);
        return;
    }
    designFile_ = path;
    statusBar()->showMessage(QStringLiteral("設計を保存しました：") + path);
}

// Each small window is opened once: a second command brings the open one to the
// front, so no stale copy (an old printer name) stays about. They have no parent (no
// transient that hides with the main window) and close with it (closeEvent).
void FrmMain::OpenSave()
{
    if (!saveWindow_)
        saveWindow_ = new FrmSave(previewSurface_, prompter_, DefaultSaveFolder(), this);
    ShowInFront(saveWindow_);
}

void FrmMain::OpenPrinter()
{
    if (!printerWindow_)
    {
        auto* w = new FrmPrinter(printers_, prompter_, this);
        connect(w, &FrmPrinter::PreviewRequested, this, &FrmMain::PrintPreview);
        printerWindow_ = w;
    }
    ShowInFront(printerWindow_);
}

void FrmMain::OpenHelp()
{
    if (!QFileInfo::exists(helpFile_)) {
        prompter_.Warn(this, QStringLiteral("ヘルプファイルが見つかりません：\n") + helpFile_);
        return;
    }
    if (!helpWindow_)
        helpWindow_ = new HelpWindow(helpFile_, this);
    static_cast<HelpWindow*>(helpWindow_.data())->ShowContents();
}

void FrmMain::OpenVersion()
{
    if (!versionWindow_)
        versionWindow_ = new FrmHelp(this);
    ShowInFront(versionWindow_);
}

FrmAssembled* FrmMain::Assembled() const { return assembled_.data(); }

void FrmMain::OpenAssembled()
{
    if (!PlaceChosen())
        return;
    CaptureRenderSettings(panel_, settings_);
    const bool first = !assembled_;
    if (first) {
        assembled_ = new FrmAssembled(places_, this);
        CloseOnEscape(assembled_);
    }
    const std::optional<std::string> error = assembled_->ShowSettings(settings_, panel_.check8, panel_.check9);
    if (first) {
        assembled_->adjustSize();
        CentreOver(assembled_, this);
    }
    ShowInFront(assembled_);
    if (error)
        prompter_.Warn(this, QStringLiteral("描画できませんでした：\n") + FromUtf8(*error));
}

void FrmMain::FollowPanelChanges(QWidget* central)
{
    // Every control has written the panel by the time these run: theirs were
    // connected first. One redraw for a burst of changes (a reset, a restore).
    auto* redraw = new QTimer(this);
    redraw->setSingleShot(true);
    connect(redraw, &QTimer::timeout, this, &FrmMain::RefreshAssembled);
    auto changed = [redraw] { redraw->start(0); };
    for (QCheckBox* c : central->findChildren<QCheckBox*>())
        connect(c, &QCheckBox::toggled, redraw, changed);
    for (QComboBox* c : central->findChildren<QComboBox*>())
        connect(c, &QComboBox::currentIndexChanged, redraw, changed);
    for (QButtonGroup* g : colourGroups_)
        connect(g, &QButtonGroup::idClicked, redraw, changed);
    for (QLineEdit* e : {ownName_, ownLatitude_, ownLongitude_})
        connect(e, &QLineEdit::textChanged, redraw, changed);
}

void FrmMain::RefreshAssembled()
{
    // An own place half typed waits for its last key.
    if (!assembled_ || !assembled_->isVisible() || panel_.combo4.selected < 0 || OwnPlaceRefusal(panel_, true))
        return;
    CaptureRenderSettings(panel_, settings_);
    if (const std::optional<std::string> error = assembled_->ShowSettings(settings_, panel_.check8, panel_.check9))
        prompter_.Warn(this, QStringLiteral("描画できませんでした：\n") + FromUtf8(*error));
}

void FrmMain::QuitCommand()
{
    if (prompter_.Ask(this, QStringLiteral("終了しますか？")))
        close();
}

} // namespace sn
