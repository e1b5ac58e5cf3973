// The southern version drawn beside the all-sky one on a forked part, against the
// two drawn one after the other on one recording: the same trace, byte for byte.
#include "render/Kit.h"
#include "render/LaterPart.h"
#include "render/RenderSheets.h"

#include "disc/MilkyWayRandom.h"
#include "platform/GlyphOutlines.h"
#include "platform/RecordingSurface.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>

namespace sn {

namespace {

constexpr double kTwipsPerPixel600 = 2.4;
constexpr std::uint64_t kSpraySeed = 7;

// A recording that forks parts and counts what became of them.
class CountingRecorder : public RecordingSurface {
public:
    explicit CountingRecorder(double tpp = kTwipsPerPixel600) : RecordingSurface(tpp) { SetPartsAtOnce(true); }
    std::unique_ptr<DrawingSurface> ForkLaterPart() override
    {
        ++forks;
        return RecordingSurface::ForkLaterPart();
    }
    int forks = 0;
    int splices = 0;

protected:
    void SpliceSheets(DrawingSurface& part) override
    {
        ++splices;
        RecordingSurface::SpliceSheets(part);
    }
};

struct Kit {
    PanelModel panel = InitialPanel(2026);
    RenderSettings s;
    Places places = LoadPlaces();

    Kit()
    {
        panel.combo3.selected = 46; // 沖縄県: the southern disc reaches furthest south
        panel.combo4.selected = 0;
        panel.check8 = panel.check9 = panel.check5 = true;
    }
    // The print command's trace (on A4 with the guide, or each sheet alone) and what
    // the Milky Way's sequence gives next.
    std::pair<std::string, double> Print(RecordingSurface& on, RenderContext& ctx, bool onA4 = false)
    {
        on.SetInkMeasure(GlyphInk); // the painters' measure, as the command line's trace
        SeedMilkyWayRandomForTest(kSpraySeed);
        constexpr double kA4Width = 210 * 600 / 25.4, kA4Height = 297 * 600 / 25.4; // pixels at 600 dpi
        const PageArea a4{"A4", kA4Width, kA4Height, 0, 0, kA4Width, kA4Height};
        const auto error = onA4 ? PrintOnPaper(panel, s, places, &on, a4, ctx) : PrintCommand(panel, s, places, &on, ctx);
        EXPECT_FALSE(error) << *error;
        return {on.Text(), MilkyWayRandom()};
    }
};

void EveryLayer(RenderSettings& s)
{
    s.showMilkyWay = s.showConstellationLines = s.showConstellationNames = s.showGreatTriangles = true;
    s.showRaLines = s.showDecCircles = s.showEquator = s.showEcliptic = true;
    s.showVenus = s.showMars = s.showJupiter = s.showSaturn = true;
    s.faintestMagnitude = 5;
}

} // namespace

// Every layer with the Milky Way's spray, the default kit, a filled disc, large
// text (labels left out), the Edo-era sky, the class kit on A4 with its guide and
// marks: the trace, the labels left out, the context handed back and the sequence
// the next render continues are the same.
TEST(LaterPart, VersionsSideBySideTraceAsOneAfterTheOther)
{
    const struct {
        const char* what;
        void (*set)(RenderSettings&);
        bool onA4 = false;
    } cases[] = {
        {"every layer", EveryLayer},
        {"defaults", [](RenderSettings&) {}},
        {"filled disc", [](RenderSettings& s) { s.discOutlineOnly = false; s.discColor = Rgb(0, 0, 96); }},
        {"large text", [](RenderSettings& s) { EveryLayer(s); s.largeText = true; }},
        {"Edo era", [](RenderSettings& s) { EveryLayer(s); s.edoEra = true; }},
        {"A4 kit, every layer", [](RenderSettings& s) { EveryLayer(s); s.assemblyGuide = true; }, true},
        {"A4 sheets alone", [](RenderSettings& s) { s.assemblyGuide = false; }, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Kit kit;
        CaptureRenderSettings(kit.panel, kit.s);
        c.set(kit.s);
        RecordingSurface serial(kTwipsPerPixel600);
        CountingRecorder atOnce;
        RenderContext serialCtx, atOnceCtx;
        const auto one = kit.Print(serial, serialCtx, c.onA4);
        const auto both = kit.Print(atOnce, atOnceCtx, c.onA4);
        EXPECT_EQ(atOnce.forks, 1);
        EXPECT_EQ(atOnce.splices, 1) << "the southern version was drawn again in its turn";
        EXPECT_EQ(serial.LinesOf("enddoc").size(), kit.s.assemblyGuide && c.onA4 ? 5u : 4u);
        EXPECT_TRUE(both.first == one.first) << "the traces part";
        EXPECT_EQ(both.second, one.second);
        EXPECT_EQ(atOnce.LabelsLeftOut(), serial.LabelsLeftOut());
        EXPECT_EQ(atOnce.State(), serial.State());
        EXPECT_EQ(atOnceCtx.surface, &atOnce);
        EXPECT_FALSE(atOnceCtx.isAllSky);
        EXPECT_EQ(atOnceCtx.discRadius, serialCtx.discRadius);
        EXPECT_EQ(atOnceCtx.centerX, serialCtx.centerX);
    }
}

// A part that read a field of the state before setting it is right only if what came
// before left that field as the part found it; else it is drawn again in its turn.
TEST(LaterPart, APartThatReadAStateLeftOtherwiseIsDrawnInItsTurn)
{
    const Color red = Rgb(255, 0, 0), blue = Rgb(0, 0, 255);
    const auto partDraw = [](bool setsItsColour) {
        return [setsItsColour](PartTarget& on) {
            if (setsItsColour)
                on.surface.SetForeColor(Rgb(0, 0, 255));
            on.surface.Line(0, 0, 1, 1);
            on.surface.EndDoc();
        };
    };
    for (const bool setsItsColour : {false, true}) {
        SCOPED_TRACE(setsItsColour);
        CountingRecorder doc;
        {
            LaterPart later(doc, partDraw(setsItsColour), [] { return 0; });
            ASSERT_TRUE(later.AtOnce());
            doc.SetForeColor(red);
            doc.Line(2, 2, 3, 3);
            doc.EndDoc();
            later.Finish();
        }
        EXPECT_EQ(doc.splices, setsItsColour ? 1 : 0);
        const std::string colour = setsItsColour ? "#0000FF" : "#FF0000";
        EXPECT_EQ(doc.Lines(), (std::vector<std::string>{"line 2 2 3 3 color=#FF0000 width=1 style=solid", "enddoc",
                                                         "line 0 0 1 1 color=" + colour + " width=1 style=solid",
                                                         "enddoc"}));
        EXPECT_EQ(doc.ForeColor(), setsItsColour ? blue : red); // goes on as the part left it
    }
}

// A recording that refuses its first sheet with `refusal`, its parts with theirs.
class RefusingRecorder : public RecordingSurface {
public:
    RefusingRecorder(std::string refusal, std::string partRefusal)
        : RecordingSurface(kTwipsPerPixel600), refusal_(std::move(refusal)), partRefusal_(std::move(partRefusal))
    {
        SetPartsAtOnce(true);
        SetInkMeasure(GlyphInk);
    }
    std::unique_ptr<DrawingSurface> ForkLaterPart() override
    {
        auto part = std::make_unique<RefusingRecorder>(partRefusal_, "");
        part->StartFrom(State());
        return part;
    }
    void EndDoc() override
    {
        if (!refusal_.empty())
            throw std::runtime_error(refusal_);
        RecordingSurface::EndDoc();
    }

private:
    std::string refusal_, partRefusal_;
};

// A version that fails fails the command with its message: the southern one after
// the all-sky sheets went out (none of its own follow them), the all-sky one while
// the southern part is drawn (called off, nothing of it spliced).
TEST(LaterPart, AFailingVersionFailsTheCommandWithItsMessage)
{
    Kit kit;
    CaptureRenderSettings(kit.panel, kit.s);
    EveryLayer(kit.s);
    kit.panel.check9 = false;
    RecordingSurface allSkyAlone(kTwipsPerPixel600);
    RenderContext ctx;
    kit.Print(allSkyAlone, ctx);
    kit.panel.check9 = true;
    for (const bool southernFails : {true, false}) {
        SCOPED_TRACE(southernFails);
        const std::string refusal = southernFails ? "南天用を送れません" : "全天用を送れません";
        RefusingRecorder doc(southernFails ? "" : refusal, southernFails ? refusal : "");
        SeedMilkyWayRandomForTest(kSpraySeed);
        EXPECT_EQ(PrintCommand(kit.panel, kit.s, kit.places, &doc, ctx), std::optional<std::string>(refusal));
        if (southernFails) {
            EXPECT_TRUE(doc.Text() == allSkyAlone.Text()) << "more than the all-sky sheets";
        } else {
            // The all-sky disc as drawn alone, aborted at its end.
            const std::vector<std::string>& alone = allSkyAlone.Lines();
            std::vector<std::string> aborted(alone.begin(), std::find(alone.begin(), alone.end(), "enddoc"));
            aborted.push_back("abortdoc");
            EXPECT_TRUE(doc.Lines() == aborted) << "more than the all-sky disc";
        }
    }
}

} // namespace sn
