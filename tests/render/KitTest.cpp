// The print command on paper: what fits, the sheets unchanged under the layout, the
// guide's marks kept to the usable area, the job names and the guide page's steps.
#include "render/Kit.h"

#include "data/DataFiles.h"
#include "platform/RecordingSurface.h"
#include "cover/Ruby.h"
#include "render/RenderSheets.h"

#include <gtest/gtest.h>

#include <regex>
#include <sstream>

namespace sn {

namespace {

constexpr double kTpp600 = 2.4;               // 600 dpi
constexpr double kPxPerMm600 = 56.7 / kTpp600; // 567 twips per centimetre

PageArea PaperMm(const char* name, double w, double h) { return {name, w, h, 0, 0, w, h}; }

PageArea PaperPx(double wMm, double hMm, double marginLeftMm = 0, double marginTopMm = 0)
{
    const double k = kPxPerMm600;
    return {"A4",
            wMm * k,
            hMm * k,
            marginLeftMm * k,
            marginTopMm * k,
            (wMm - 2 * marginLeftMm) * k,
            (hMm - 2 * marginTopMm) * k};
}

// A recorder that also keeps the names documents go out under.
class NamedRecorder : public RecordingSurface {
public:
    explicit NamedRecorder(double tpp) : RecordingSurface(tpp) {}
    void NameDocument(const std::string& name) override { names.push_back(name); }
    std::vector<std::string> names;
};

struct Bench {
    PanelModel panel = InitialPanel(2026);
    RenderSettings settings;
    RenderContext ctx;
    Places places = LoadPlaces();

    explicit Bench(bool guide)
    {
        panel.combo3.selected = 0; // 北海道
        panel.combo4.selected = 0;
        panel.check8 = panel.check9 = panel.check5 = true;
        panel.checkKumitate = guide;
        CaptureRenderSettings(panel, settings);
    }
};

// The trace split at its enddoc lines.
std::vector<std::string> Documents(const RecordingSurface& r)
{
    std::vector<std::string> docs(1);
    for (const std::string& line : r.Lines()) {
        if (line == "enddoc")
            docs.emplace_back();
        else
            docs.back() += line + "\n";
    }
    docs.pop_back(); // after the last enddoc
    return docs;
}

} // namespace

TEST(Kit, LargestRadiusOnEachPaper)
{
    struct Case {
        PageArea paper;
        bool guide;
        int largest; // cm
    };
    // Disc cut circle R + 15 mm, 5 mm of white, the guide's bands above and below.
    const Case cases[] = {
        {PaperMm("A4", 210, 297), true, 8},   {PaperMm("A4", 210, 297), false, 8},
        {PaperMm("A3", 297, 420), true, 12},  {PaperMm("B5", 182, 257), true, 7},
        {PaperMm("B4", 257, 364), true, 10},  {PaperMm("Letter", 215.9, 279.4), true, 8},
        // Landscape A4: the height holds the disc, and the guide's bands need more.
        {PaperMm("A4", 297, 210), false, 8}, {PaperMm("A4", 297, 210), true, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.paper.name + " " + std::to_string(c.paper.paperWidth) + (c.guide ? " guide" : ""));
        EXPECT_TRUE(SheetFits(c.largest, c.guide, c.paper));
        EXPECT_FALSE(SheetFits(c.largest + 1, c.guide, c.paper));
    }
    // A printer that cannot reach 12 mm of the edges loses a centimetre of radius on A4.
    const PageArea margins{"A4", 210, 297, 12, 12, 186, 273};
    EXPECT_TRUE(SheetFits(7, true, margins));
    EXPECT_FALSE(SheetFits(8, true, margins));
}

TEST(Kit, RefusalSaysWhatFits)
{
    EXPECT_EQ(DoesNotFitMessage(12, true, PaperMm("A4", 210, 297)),
              "星野半径 12 cm の盤は A4 に入りません。A3 を選ぶか、星野半径を 8 cm 以下にしてください。");
    EXPECT_EQ(DoesNotFitMessage(9, true, PaperMm("A4", 210, 297)),
              "星野半径 9 cm の盤は A4 に入りません。B4 を選ぶか、星野半径を 8 cm 以下にしてください。");
    EXPECT_EQ(DoesNotFitMessage(13, true, PaperMm("A3", 297, 420)),
              "星野半径 13 cm の盤は A3 に入りません。星野半径を 12 cm 以下にしてください。");
}

TEST(Kit, TooLargeASheetDrawsNothing)
{
    Bench b(true);
    b.settings.radiusCm = 12;
    NamedRecorder r(kTpp600);
    const auto err = PrintOnPaper(b.panel, b.settings, b.places, &r, PaperPx(210, 297), b.ctx);
    ASSERT_TRUE(err);
    EXPECT_NE(err->find("A3 を選ぶか"), std::string::npos) << *err;
    EXPECT_TRUE(r.Lines().empty());
}

// Drawn through the layout and moved back, the sheets are the sheets of the plain
// print command line for line, state and all; the guide only adds after them.
TEST(Kit, SheetsAreTheUnlaidSheetsMovedAndTheGuideOnlyAdds)
{
    for (const bool guide : {false, true}) {
        SCOPED_TRACE(guide ? "guide" : "no guide");
        Bench b(guide);
        RecordingSurface plain(kTpp600);
        ASSERT_FALSE(PrintCommand(b.panel, b.settings, b.places, &plain, b.ctx));

        const PageArea page = PaperPx(210, 297, 4, 6);
        const KitLayout kit = LayOutKit(b.settings, page, kTpp600);
        ASSERT_FALSE(kit.refusal);
        // Centred on the paper, whatever the printer's margins.
        EXPECT_NEAR(kit.centerX + page.left, page.paperWidth / 2, 0.5);
        EXPECT_NEAR(kit.centerY + page.top, page.paperHeight / 2, 0.5);
        RecordingSurface laid(kTpp600);
        OffsetSurface back(laid, -kit.offsetX, -kit.offsetY);
        ASSERT_FALSE(PrintOnPaper(b.panel, b.settings, b.places, &back, page, b.ctx));

        const std::vector<std::string> sheets = Documents(plain);
        const std::vector<std::string> docs = Documents(laid);
        ASSERT_EQ(sheets.size(), 4u);
        ASSERT_EQ(docs.size(), guide ? 5u : 4u);
        const std::size_t first = guide ? 1 : 0; // the guide page leads the job
        for (std::size_t i = 0; i < sheets.size(); ++i) {
            if (guide) {
                const std::string& doc = docs[i + first];
                EXPECT_EQ(doc.substr(0, sheets[i].size()), sheets[i]) << "sheet " << i;
                EXPECT_GT(doc.size(), sheets[i].size()) << "no marks on sheet " << i;
            } else {
                EXPECT_EQ(docs[i], sheets[i]) << "sheet " << i;
            }
        }
    }
}

// Every mark of the guide, sheets and guide page, lies in the usable area: 5 mm from
// the paper's edges and inside what the printer reaches.
TEST(Kit, GuideMarksStayInTheUsableArea)
{
    Bench b(true);
    const PageArea page = PaperPx(210, 297, 7, 9);
    const KitLayout kit = LayOutKit(b.settings, page, kTpp600);
    NamedRecorder r(kTpp600);
    ASSERT_FALSE(PrintOnPaper(b.panel, b.settings, b.places, &r, page, b.ctx));
    // The margins are wider than the 5 mm of white: the printable area is the limit.
    const double right = page.width, bottom = page.height;
    EXPECT_NEAR(kit.area.left, 0, 1e-6);
    EXPECT_NEAR(kit.area.top, 0, 1e-6);

    const std::regex line(R"(^line (\S+) (\S+) (\S+) (\S+) )");
    const std::regex text(R"re(^text (\S+) (\S+) size=\d+ h=(\d+) w=(\d+) esc=0 )re");
    int lines = 0, texts = 0;
    for (const std::string& l : r.Lines()) {
        std::smatch m;
        if (std::regex_search(l, m, line)) {
            for (int k : {1, 3}) {
                EXPECT_GE(std::stod(m[k]), 0) << l;
                EXPECT_LE(std::stod(m[k]), right) << l;
            }
            for (int k : {2, 4}) {
                EXPECT_GE(std::stod(m[k]), 0) << l;
                EXPECT_LE(std::stod(m[k]), bottom) << l;
            }
            ++lines;
        } else if (std::regex_search(l, m, text)) {
            const double x = std::stod(m[1]), y = std::stod(m[2]), h = std::stod(m[3]);
            EXPECT_GE(x, 0) << l;
            EXPECT_GE(y, 0) << l;
            EXPECT_LE(y + h, bottom) << l;
            ++texts;
        }
    }
    EXPECT_GT(lines, 0);
    EXPECT_GT(texts, 0);
}

TEST(Kit, JobsAreNamedBySheetPlaceAndYear)
{
    Bench b(true);
    b.settings.year = 2026;
    NamedRecorder r(kTpp600);
    ASSERT_FALSE(PrintOnPaper(b.panel, b.settings, b.places, &r, PaperPx(210, 297), b.ctx));
    const std::string town = MunicipalityName(b.places.table, 1, 1);
    ASSERT_FALSE(town.empty());
    const std::vector<std::string> expected = {
        "ソラノワ舎 組み立て案内 " + town + " 2026年",
        "ソラノワ舎 星の盤 全天用 " + town + " 2026年", "ソラノワ舎 星野窓の盤 全天用 " + town + " 2026年",
        "ソラノワ舎 星の盤 南天用 " + town + " 2026年", "ソラノワ舎 星野窓の盤 南天用 " + town + " 2026年"};
    EXPECT_EQ(r.names, expected);
}

TEST(Kit, GuidePageTellsTheAssemblyOfTheSheetsPrinted)
{
    struct Case {
        bool allSky, southern, cover;
        bool bridge;   // the all-sky window keeps its strip to the pivot
        bool direct;   // the southern window is cut out as it is
        bool first;    // which version to build first
    };
    const Case cases[] = {
        {true, false, true, true, false, false},
        {false, true, true, false, true, false},
        {true, true, true, true, true, true},
        {true, false, false, false, false, false},
    };
    for (const Case& c : cases) {
        GuidePage page{"", "{千代田区|ちよだく}", c.allSky, c.southern, c.cover, {}, {12, 20, 21, {"シリウス", "カペラ"}}};
        std::ostringstream all;
        for (const std::string& l : AssemblyGuideLines(page)) {
            EXPECT_EQ(KanjiWithoutReading(l), U"") << l;
            all << PlainText(l) << "\n";
        }
        const std::string t = all.str();
        SCOPED_TRACE(t);
        auto has = [&](const char* what) { return t.find(what) != std::string::npos; };
        EXPECT_EQ(has("細い帯と中心の丸は、切らずに残します"), c.bridge);
        EXPECT_EQ(has("そのまま切りぬきます"), c.direct);
        EXPECT_EQ(has("はじめは「全天用」を作りましょう"), c.first);
        EXPECT_EQ(has("12月20日を21時に合わせると、窓の中に シリウス、カペラ が見えます"), c.cover);
        EXPECT_EQ(has("千代田区の空"), c.cover);
        // Paper, scissors and one split pin: no film, and the pin is not an eyelet.
        EXPECT_FALSE(has("フィルム"));
        EXPECT_FALSE(has("クリアファイル"));
        for (const char* need : {"厚紙か画用紙", "はさみ", "割りピン 1本", "ハトメではありません", "目打ちか画びょう",
                                 "切り取り線で切る"})
            EXPECT_TRUE(has(need)) << need;
        for (const char* step : {"中心でとめる", "日時を合わせる", "頭の上にかざします"})
            EXPECT_EQ(has(step), c.cover) << step;
    }
}

} // namespace sn
