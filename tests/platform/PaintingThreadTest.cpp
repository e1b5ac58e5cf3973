// The preview picture painted on its painting thread while it is drawn gives the
// pixels of the same picture painted at once where it is drawn, whatever the sheet.
#include "core/PanelModel.h"
#include "core/SettingsFields.h"
#include "data/Places.h"
#include "disc/MilkyWayRandom.h"
#include "platform/PreviewSurface.h"
#include "render/AssembledView.h"
#include "render/PanelPlaces.h"
#include "render/RenderSheets.h"

#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace sn {

namespace {

const std::vector<std::string> kEveryLayer = {
    "showMilkyWay=1",  "showConstellationLines=1", "showConstellationNames=1", "showGreatTriangles=1",
    "showRaLines=1",   "showDecCircles=1",         "showEquator=1",            "showEcliptic=1",
    "showVenus=1",     "showMars=1",               "showJupiter=1",            "showSaturn=1",
    "faintestMagnitude=5"};

struct Sheet {
    const char* name;
    std::vector<std::string> sets;
    bool allSky = true, southern = false;
    double screenRatio = 1; // a scale-2 screen also gets the sharp copy
};

struct Pictures {
    QImage kept, screen;
};

int Differing(const QImage& a, const QImage& b)
{
    if (a.size() != b.size())
        return -1;
    int n = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            n += a.pixel(x, y) != b.pixel(x, y);
    return n;
}

class PaintingThread : public testing::Test {
protected:
    static void SetUpTestSuite() { places_ = new Places(LoadPlaces()); }
    static void TearDownTestSuite()
    {
        delete places_;
        places_ = nullptr;
    }

    // The preview command of `sheet`, as the window runs it, on one picture.
    static Pictures Preview(const Sheet& sheet, bool beside)
    {
        PanelModel panel = InitialPanel(2026);
        FillPanelPlaces(panel, *places_);
        RenderSettings s;
        EXPECT_FALSE(ApplySettings(sheet.sets, panel, s, MunicipalityListerOf(*places_)).has_value());
        panel.check8 = sheet.allSky;
        panel.check9 = sheet.southern;
        CaptureRenderSettings(panel, s);
        PreviewSurface picture;
        picture.SetPaintedBeside(beside);
        picture.SetScreenRatio(sheet.screenRatio);
        const int side = PictureSide(PreviewScale(s.radiusCm));
        picture.ResizePicture(side, side);
        RenderContext ctx;
        constexpr std::uint64_t kMilkyWaySeed = 24; // the same dots both ways
        SeedMilkyWayRandomForTest(kMilkyWaySeed);
        EXPECT_FALSE(PreviewCommand(panel, s, *places_, picture, ctx).has_value());
        EXPECT_FALSE(picture.PictureLost());
        return {picture.Image().copy(), picture.ScreenImage().copy()};
    }

    static Places* places_;
};
Places* PaintingThread::places_ = nullptr;

} // namespace

TEST_F(PaintingThread, GivesThePixelsOfPaintingWhereDrawn)
{
    const Sheet sheets[] = {
        {"the default all-sky disc", {}},
        {"every layer, on a scale-2 screen", kEveryLayer, true, false, 2},
        {"the southern disc with every layer", kEveryLayer, false, true},
        {"both versions, Edo era, large text", {"edoEra=1", "largeText=1", "showConstellationNames=1"}, true, true},
        {"the cover after its disc", {"makeCover=1"}},
    };
    for (const Sheet& sheet : sheets) {
        SCOPED_TRACE(sheet.name);
        const Pictures beside = Preview(sheet, true), atOnce = Preview(sheet, false);
        ASSERT_FALSE(atOnce.kept.isNull());
        EXPECT_EQ(Differing(beside.kept, atOnce.kept), 0);
        if (sheet.screenRatio > 1) {
            EXPECT_EQ(beside.screen.size(), atOnce.kept.size() * 2);
            EXPECT_EQ(Differing(beside.screen, atOnce.screen), 0);
        }
    }
}

// The assembled wheel (the disc turned, the cover cut out along its window): what is
// drawn once the cut-out's clip is set is painted as at once too.
TEST_F(PaintingThread, TheCutOutCoverGivesThePixelsOfPaintingWhereDrawn)
{
    PanelModel panel = InitialPanel(2026);
    FillPanelPlaces(panel, *places_);
    RenderSettings s;
    CaptureRenderSettings(panel, s);
    constexpr double kTurn = 1.25; // radians, any
    auto draw = [&](bool beside) {
        PreviewSurface picture;
        picture.SetPaintedBeside(beside);
        const Scale scale = PreviewScale(s.radiusCm);
        picture.ResizePicture(PictureSide(scale), PictureSide(scale));
        RenderContext ctx = SheetContext(picture, scale, false, true);
        DrawTurnedDisc(s, ctx, kTurn);
        std::vector<Dot> hole;
        for (const PagePoint& p : CoverOpening(s, ctx, *places_))
            hole.push_back({p.x, p.y});
        picture.SetCutOut(ctx.centerX, ctx.centerY, ctx.discRadius, hole);
        DrawCutCover(s, ctx, *places_);
        picture.ClearCutOut();
        picture.Line(0, 0, ctx.centerX * 2, ctx.centerY * 2); // after the clip is cleared
        return picture.Image().copy();
    };
    const QImage beside = draw(true), atOnce = draw(false);
    EXPECT_EQ(Differing(beside, atOnce), 0);
}

// Every reader in the middle of a drawing gets what is drawn so far, and the drawing
// then goes on in the same picture: painted beside, it ends as painted at once.
TEST_F(PaintingThread, ReadersMidwaySeeWhatIsDrawnSoFar)
{
    auto draw = [](PreviewSurface& picture, bool beside, QImage* midway) {
        picture.SetPaintedBeside(beside);
        picture.ResizePicture(80, 60);
        picture.SetDrawWidth(2);
        for (int i = 0; i < 100; ++i)
            picture.Line(i % 80, 0, 79 - i % 80, 59, Rgb(i * 2, 255 - i, i));
        TextRun run;
        run.x = 4;
        run.y = 20;
        run.height = 13;
        run.width = 6;
        run.faceName = kGothicFace;
        run.text = "全天用";
        picture.TextOut(run);
        *midway = picture.Image().copy();
        for (int i = 0; i < 40; ++i)
            picture.Circle(10 + i, 30, 5 + i % 7);
        picture.PSet(3, 3, kWhite);
    };
    PreviewSurface beside, atOnce;
    QImage besideMidway, atOnceMidway;
    draw(beside, true, &besideMidway);
    draw(atOnce, false, &atOnceMidway);
    EXPECT_EQ(Differing(besideMidway, atOnceMidway), 0);
    QImage blank(80, 60, QImage::Format_RGB32);
    blank.fill(beside.Background());
    EXPECT_GT(Differing(besideMidway, blank), 0);
    EXPECT_EQ(Differing(beside.Image(), atOnce.Image()), 0);
    EXPECT_GT(Differing(beside.Image(), besideMidway), 0);

    // Resized and cleared while steps may still be on their way: both as at once.
    beside.ResizePicture(100, 70);
    atOnce.ResizePicture(100, 70);
    EXPECT_EQ(Differing(beside.Image(), atOnce.Image()), 0);
    beside.Line(0, 0, 99, 69);
    beside.Cls();
    EXPECT_EQ(beside.Image().pixel(50, 35), beside.Background().rgb());
    QTemporaryDir dir;
    EXPECT_TRUE(beside.SavePng(dir.filePath("cleared.png")));
}

} // namespace sn
