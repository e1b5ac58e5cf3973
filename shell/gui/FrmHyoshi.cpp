/*
 * Runs the program's start, from the single-instance check to the main window. StartUp either
 * hands its design to the running instance or shows the title, which waits for a click or key.
 * HandOver then loads the places, builds FrmMain and closes the title. Designs from later starts
 * arrive through TakeRequest and wait in design_ until main_ exists. The constructor fills texts_
 * once; painting and click testing both read it.
 */
#include "shell/gui/FrmHyoshi.h"

#include "core/DataError.h"
#include "shell/gui/Credits.h"
#include "shell/gui/FrmMain.h"
#include "shell/gui/PanelFile.h"
#include "shell/gui/Prompter.h"
#include "shell/gui/SingleInstance.h"
#include "shell/gui/Twips.h"
#include "shell/gui/WindowPlacement.h"

#include <QApplication>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace sn {

namespace {

// The hex notes put blue first and red last, the reverse of QColor's arguments: &H00FFFFC0 is blue
// 255, green 255, red 192, hence (192, 255, 255).
const QColor kBlueGround(0, 0, 255);      // &H00FF0000
const QColor kDarkBlue(0, 0, 128);        // &H00800000
const QColor kYellow(255, 255, 0);        // &H0000FFFF
const QColor kLightCyan(192, 255, 255);   // &H00FFFFC0

QFont Face(double points, bool bold = false, bool italic = false)
{
    QFont f(QStringLiteral("ＭＳ ゴシック"));
    f.setPointSizeF(points);
    f.setBold(bold);
    f.setItalic(italic);
    return f;
}

} // namespace

// Nothing is loaded here: loadPlaces is only stored, and HandOver calls it. The prompter is held
// by reference and passed on to FrmMain, so it must outlive both windows.
FrmHyoshi::FrmHyoshi(Prompter& prompter, PlaceLoader loadPlaces)
    : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint), prompter_(prompter), loadPlaces_(std::move(loadPlaces))
{
    setObjectName(QStringLiteral("frmHyoshi"));
    setFixedSize(Px(8640), Px(6030));
    setFocusPolicy(Qt::StrongFocus);
    // Qt fills the ground with the palette's Window colour before paintEvent, which then draws
    // only the texts.
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, kBlueGround);
    setPalette(pal);

    const int w = width();
    const QString name = ProgramName();
    // The shadowed title: dark blue beneath, yellow a little up and to the left.
    texts_.push_back({name, QRect(0, 18, w, 70), Face(48, true, true), kDarkBlue, Qt::AlignHCenter});
    // Entries are painted in list order, so the yellow copy must come after the dark blue one to
    // lie on top.
    texts_.push_back({name, QRect(-5, 13, w, 70), Face(48, true, true), kYellow, Qt::AlignHCenter});
    texts_.push_back({QStringLiteral("全国市町村版"), QRect(60, 96, 260, 34), Face(21.75), kLightCyan, Qt::AlignLeft});
    texts_.push_back({QString::fromUtf8(kVersionText), QRect(330, 92, 200, 40), Face(26.25, false, true), kYellow,
                      Qt::AlignLeft});
    texts_.push_back({QStringLiteral("2000～2050年の惑星に対応"), QRect(0, 138, w, 30), Face(18), kLightCyan,
                      Qt::AlignHCenter});
    const char* const features[] = {
        "★全国の市役所・町村役場の緯度と経度に応じた専用星座早見盤を作成可能",
        "☆４大惑星（金星・火星・木星・土星）の月毎の表示機能つき",
        "★色や大きさなどを自由に変更できるカスタマイズ機能つき",
        "☆江戸時代の星座「天文成象」版の早見盤作成機能つき（試作版）",
        "★日時合わせの回転機構を自力で工夫しなければならない創造力育成機能つき",
    };
    // Five rows, 19 pixels apart, start at 180, 199, 218, 237 and 256. The last ends at 274, 12
    // above the prompt; a sixth would run into it.
    int y = 180;
    for (const char* f : features) {
        texts_.push_back({QString::fromUtf8(f), QRect(24, y, w - 30, 18), Face(9.75), Qt::white, Qt::AlignLeft});
        y += 19;
    }
    prompt_ = QRect(0, 286, w, 22);
    texts_.push_back({QStringLiteral("■クリックすると起動■"), prompt_, Face(12, true), Qt::white, Qt::AlignHCenter});
    // The small credit lines: the maker, then the sources of the data.
    int cy = 322;
    for (const QString& credit : {MakerLine(), PlanetCredit(), PlaceCredit(), SkyCredit()}) {
        texts_.push_back({credit, QRect(10, cy, w - 20, 16), Face(7.5), Qt::white, Qt::AlignHCenter});
        cy += 15;
    }
    CentreOver(this, nullptr);
}

void FrmHyoshi::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::TextAntialiasing);
    for (const Text& t : texts_) {
        p.setFont(t.font);
        p.setPen(t.color);
        p.drawText(t.rect, t.flags | Qt::AlignTop, t.text);
    }
}

void FrmHyoshi::mousePressEvent(QMouseEvent* e)
{
    const QPoint at = e->position().toPoint();
    // Tested before the texts because the prompt is itself one of them: its own letters would
    // otherwise swallow the click. The whole strip counts, from edge to edge.
    if (prompt_.contains(at)) {
        HandOver();
        return;
    }
    // The other texts take the click and do nothing; only the ground starts.
    for (const Text& t : texts_) {
        QFontMetrics fm(t.font);
        // Measured with the same font, rectangle and flags as paintEvent uses, so only the area
        // the text covers blocks a click. The title's rectangle spans the window, yet the ground
        // beside its centred letters still starts the program.
        const QRect inked = fm.boundingRect(t.rect, t.flags | Qt::AlignTop, t.text);
        if (inked.contains(at))
            return;
    }
    HandOver();
}

void FrmHyoshi::keyPressEvent(QKeyEvent*) { HandOver(); }

void FrmHyoshi::HandOver()
{
    if (handedOver_)
        return;
    // Set before loading, so a further click or key during the load or its warning cannot build a
    // second main window. It is never cleared: a failed load ends the program and is not retried.
    handedOver_ = true;
    Places places;
    try {
        places = loadPlaces_();
    } catch (const DataError& e) {
        prompter_.Warn(this, QStringLiteral("地名データを読めません。\n%1 の %2 行目：%3")
                                 .arg(QString::fromStdString(e.file()))
                                 .arg(e.line())
                                 .arg(QString::fromStdString(e.problem())));
        close();
        QCoreApplication::exit(1);
        return;
    } catch (const std::exception& e) {
        prompter_.Warn(this, QStringLiteral("地名データを読めません。\n%1").arg(QString::fromUtf8(e.what())));
        close();
        QCoreApplication::exit(1);
        return;
    }
    main_ = new FrmMain(std::move(places), prompter_);
    // The stored panel goes in before the window is shown, so it appears with its settings and
    // place restored. The design comes after, as it replaces the panel's settings.
    main_->UsePanelFile(DefaultPanelFile());
    main_->show();
    if (!design_.isEmpty())
        main_->OpenRequestedDesign(design_);
    // Closed only once the main window is up, so a window stays on screen throughout.
    close();
}

void FrmHyoshi::TakeRequest(const QString& request)
{
    // An empty request is passed on too: OpenRequestedDesign then just brings the window to the
    // front. Before the hand-over the latest design replaces any waiting one, while an empty
    // request leaves it alone.
    if (main_) {
        main_->OpenRequestedDesign(request);
        return;
    }
    // Still the title: the design waits for the main window, checked there.
    if (!request.isEmpty())
        design_ = request;
    ShowInFront(this);
}

StartOutcome StartUp(SingleInstance& instance, Prompter& prompter, FrmHyoshi& title)
{
    if (!instance.Acquire()) {
        // The running instance checks the file itself; it is told where the file is
        // whatever folder this start ran in.
        const QString& design = title.DesignToOpen();
        // A relative name would be looked up in the wrong folder, and OpenRequestedDesign refuses
        // it: x given in /d is sent as /d/x. With no design the string stays empty, which asks
        // only for the window to come forward.
        if (instance.Hand(design.isEmpty() ? QString() : QFileInfo(design).absoluteFilePath()))
            return StartOutcome::HandedOver;
        prompter.Tell(nullptr, QStringLiteral("既に起動されています"));
        return StartOutcome::Refused;
    }
    // The callback holds `title` by reference, so the title object must live as long as requests
    // can arrive, even after its window has closed.
    instance.OnRequest([&title](const QString& request) { title.TakeRequest(request); });
    title.show();
    title.activateWindow();
    // The title needs the keyboard focus for keyPressEvent to see the key that starts the program.
    title.setFocus();
    return StartOutcome::Shown;
}

} // namespace sn
