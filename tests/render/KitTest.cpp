// The print command on paper: what fits, the sheets unchanged under the layout, the
// guide's marks kept to the usable area, the job names and the guide page's steps.
#include "render/Kit.h"

#include "data/DataFiles.h"
#include "platform/RecordingSurface.h"
#include "cover/Ruby.h"
#include "core/Numeric.h"
#include "core/RotatedText.h"
#include "render/GuideStars.h"
#include "render/RenderSheets.h"

#include <gtest/gtest.h>

#include <cmath>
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

// The guide page holds on one page of A4 and of Letter whatever the job prints: every
// text inside the area, above the check bar and clear of every other text (readings
// included), every figure's line inside the area and left of the text column.
TEST(Kit, GuidePageFitsOnOnePageAtA4AndLetter)
{
    struct Paper {
        const char* name;
        double w, h;
    };
    for (const Paper& paper : {Paper{"A4", 210, 297}, Paper{"Letter", 215.9, 279.4}})
        for (const auto& [allSky, southern] : {std::pair{true, true}, {true, false}, {false, true}}) {
            SCOPED_TRACE(std::string(paper.name) + (allSky ? " all-sky" : "") + (southern ? " southern" : ""));
            Bench b(true);
            const PageArea page = PaperPx(paper.w, paper.h);
            const KitLayout kit = LayOutKit(b.settings, page, kTpp600);
            RecordingSurface r(kTpp600);
            RenderContext ctx;
            ctx.surface = &r;
            ctx.toPrinter = true;
            GuidePage guide{"北海道{稚内市|わっかないし}　2026年", "{稚内市|わっかないし}", allSky, southern, true, kit.area,
                            {12, 20, 21, {"カペラ", "アルデバラン", "ベテルギウス"}}};
            DrawAssemblyGuide(ctx, guide);
            std::vector<InkGlyph> cells;
            double barY = 1e300;
            const std::regex text(R"re(^text (\S+) (\S+) size=(\d+) h=(\d+) w=(\d+) esc=0 face="[^"]*" color=\S+ "(.*)"$)re");
            const std::regex line(R"(^line (\S+) (\S+) (\S+) (\S+) )");
            std::vector<std::array<double, 4>> lines;
            for (const std::string& l : r.Lines()) {
                std::smatch m;
                if (std::regex_search(l, m, text)) {
                    TextRun run;
                    run.x = std::stod(m[1]), run.y = std::stod(m[2]), run.height = std::stoi(m[4]);
                    run.width = std::stoi(m[5]), run.text = m[6];
                    for (const InkGlyph& g : TextCellBoxes(run))
                        cells.push_back(g);
                } else if (std::regex_search(l, m, line)) {
                    lines.push_back({std::stod(m[1]), std::stod(m[2]), std::stod(m[3]), std::stod(m[4])});
                }
            }
            // The check bar is the page's widest line.
            double widest = 0;
            for (const auto& l : lines)
                if (std::fabs(l[2] - l[0]) > widest)
                    widest = std::fabs(l[2] - l[0]), barY = l[1];
            const double tick = 3 * kPxPerMm600;
            // The bar's own note stands below it, with its readings.
            std::erase_if(cells, [&](const InkGlyph& g) { return g.box[0].y > barY - tick; });
            ASSERT_FALSE(cells.empty());
            for (std::size_t i = 0; i < cells.size(); ++i) {
                const InkBox& c = cells[i].box;
                EXPECT_GE(c[0].x, kit.area.left);
                EXPECT_GE(c[0].y, kit.area.top);
                EXPECT_LE(c[2].x, kit.area.right);
                EXPECT_LT(c[2].y, barY - tick) << "text runs into the check bar";
                for (std::size_t j = 0; j < i; ++j) {
                    const InkBox& d = cells[j].box;
                    const bool apart = c[2].x <= d[0].x + 0.5 || d[2].x <= c[0].x + 0.5 || c[2].y <= d[0].y + 0.5 ||
                                       d[2].y <= c[0].y + 0.5;
                    EXPECT_TRUE(apart) << "texts overlap at " << c[0].x << "," << c[0].y;
                }
            }
            const double column = kit.area.left + (kit.area.right - kit.area.left - 190 * kPxPerMm600) / 2 +
                                  34 * kPxPerMm600;
            for (const auto& l : lines) {
                for (const int k : {0, 2}) {
                    EXPECT_GE(l[k], kit.area.left);
                    EXPECT_LE(l[k], kit.area.right);
                    EXPECT_GE(l[k + 1], kit.area.top);
                    EXPECT_LE(l[k + 1], kit.area.bottom);
                }
                if (l[1] < barY - tick)
                    EXPECT_LT(std::max(l[0], l[2]), column) << "a figure reaches into the text";
            }
        }
}

// The worked example names the bright stars the place's wheel shows at 12月20日
// 21時, found with the wheel's turn and window; here each is checked against the sky
// computed on its own (a mean sidereal time formula and the stars' places), allowing
// the classic rings' couple of degrees.
TEST(Kit, WorkedExampleNamesStarsThatAreUp)
{
    struct Star {
        const char* name;
        double ra, dec; // degrees, J2000
    };
    const Star sky[] = {{"シリウス", 101.29, -16.72}, {"カペラ", 79.17, 46.00},      {"リゲル", 78.63, -8.20},
                        {"ベテルギウス", 88.79, 7.41}, {"アルデバラン", 68.98, 16.51}, {"プロキオン", 114.83, 5.22},
                        {"ポルックス", 116.33, 28.03}, {"デネブ", 310.36, 45.28},     {"ベガ", 279.23, 38.78},
                        {"カノープス", 95.99, -52.70}, {"フォーマルハウト", 344.41, -29.62}, {"アケルナル", 24.43, -57.24}};
    const SkyData data = ReadSkyData(Bench(true).settings);
    for (const auto& [p, m] : {std::pair{13, 1}, {47, 40}, {1, 24}}) {
        Bench b(true);
        b.settings.prefectureNo = p, b.settings.municipalityNo = m;
        const PlaceEntry& place = PlaceAt(b.places.table, p, m);
        SCOPED_TRACE(place.name);
        for (const bool allSky : {true, false}) {
            const GuideExample ex = WorkedExample(b.settings, b.places, allSky, data.stars);
            EXPECT_EQ(ex.month, 12);
            EXPECT_EQ(ex.day, 20);
            EXPECT_EQ(ex.hour, 21);
            ASSERT_GE(ex.stars.size(), 2u) << "a December evening always has bright stars up" << (allSky ? " all-sky" : " southern");
            EXPECT_LE(ex.stars.size(), 3u);
            // 2026-12-20 21:00 JST is 12:00 UT, JD 2461395.0.
            const double d = 2461395.0 - 2451545.0;
            const double lst = std::fmod(280.46061837 + 360.98564736629 * d + place.longitude, 360.0);
            const double phi = place.latitude * kPi / 180;
            for (const std::string& name : ex.stars) {
                const Star* star = nullptr;
                for (const Star& s : sky)
                    if (name == s.name)
                        star = &s;
                ASSERT_TRUE(star) << name << " is no star of this test's sky";
                const double h = (lst - star->ra) * kPi / 180, dec = star->dec * kPi / 180;
                const double alt = std::asin(std::sin(phi) * std::sin(dec) + std::cos(phi) * std::cos(dec) * std::cos(h));
                EXPECT_GT(alt * 180 / kPi, kExampleLeastAltitudeDeg - 3) << name;
                if (!allSky) { // the southern window shows the sky south of the prime vertical
                    const double north = std::sin(dec) * std::cos(phi) - std::cos(dec) * std::cos(h) * std::sin(phi);
                    const double east = -std::cos(dec) * std::sin(h);
                    EXPECT_LT(std::atan2(north, std::fabs(east)) * 180 / kPi, 3) << name << " stands in the north";
                }
            }
        }
    }
}

} // namespace sn
