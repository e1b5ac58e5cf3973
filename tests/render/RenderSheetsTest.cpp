// The pipeline's scale table, target handling and failure path, on recording surfaces.
#include "render/RenderSheets.h"

#include "data/DataFiles.h"
#include "platform/RecordingSurface.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

namespace sn {

namespace {

// A panel, its settings and both targets, wired as the front ends wire them: the
// settings captured from the panel, then the command.
struct Bench {
    PanelModel panel = InitialPanel(2026);
    RenderSettings settings;
    RenderContext ctx;
    Places places = LoadPlaces();
    RecordingSurface preview{15.0};
    RecordingSurface printer{2.4};
    DrawingSurface* printerTarget = &printer;

    Bench()
    {
        panel.combo3.selected = 24;
        panel.combo4.selected = 10;
    }
    std::optional<std::string> Preview()
    {
        CaptureRenderSettings(panel, settings);
        return PreviewCommand(panel, settings, places, preview, ctx);
    }
    std::optional<std::string> Print()
    {
        CaptureRenderSettings(panel, settings);
        return PrintCommand(panel, settings, places, printerTarget, ctx);
    }
};

} // namespace

TEST(Scale, PreviewAndPrinterTables)
{
    const Scale p8 = PreviewScale(8);
    EXPECT_EQ(p8.discRadius, 272);
    EXPECT_EQ(p8.margin, 51);
    EXPECT_EQ(p8.center, 324);
    EXPECT_EQ(PictureSide(p8), 656);
    EXPECT_EQ(PictureSide(PreviewScale(50)), 3512);

    const Scale pr = PrinterScale(8, 2.4); // 600 dpi
    EXPECT_EQ(pr.discRadius, 1890);
    EXPECT_EQ(pr.margin, 354); // 850.5 / 2.4 = 354.375
    EXPECT_EQ(pr.center, 2245);
    // 50 cm at 1200 dpi is far beyond 16 bits.
    EXPECT_EQ(PrinterScale(50, 1.2).discRadius, 23625);
}

TEST(RenderSheets, ContextFollowsTheRadiusAndTheTarget)
{
    Bench b;
    ASSERT_FALSE(b.Preview().has_value());
    EXPECT_EQ(b.ctx.discRadius, 272);
    EXPECT_EQ(b.ctx.centerX, 324);
    EXPECT_FALSE(b.ctx.toPrinter);

    b.panel.comboR.selected = 45; // 50 cm
    b.panel.check9 = true;
    ASSERT_FALSE(b.Print().has_value());
    EXPECT_EQ(b.ctx.discRadius, 11812); // 50 * 567 / 2.4 = 11812.5, to even
    EXPECT_TRUE(b.ctx.toPrinter);
    EXPECT_FALSE(b.ctx.isAllSky); // the last version drawn
}

TEST(RenderSheets, DiscBackgroundForms)
{
    {
        Bench b; // OptionR_white: a bare black outline
        ASSERT_FALSE(b.Preview().has_value());
        ASSERT_FALSE(b.preview.Lines().empty());
        EXPECT_EQ(b.preview.Lines()[0], "circle 324 324 272 color=#000000 width=1 style=solid fill=none");
    }
    {
        Bench b; // OptionR_drkblue: filled inside a white outline, printer width 2
        b.panel.colorOption[0] = 3;
        ASSERT_FALSE(b.Print().has_value());
        ASSERT_FALSE(b.printer.Lines().empty());
        EXPECT_EQ(b.printer.Lines()[0], "circle 2245 2245 1890 color=#FFFFFF width=2 style=solid fill=#000080");
    }
}

TEST(RenderSheets, OneDocumentPerSheetOnThePrinter)
{
    Bench b;
    b.panel.check5 = true; // cover
    b.panel.check9 = true; // southern too
    ASSERT_FALSE(b.Print().has_value());
    const auto docs = b.printer.LinesOf("enddoc");
    EXPECT_EQ(docs.size(), 4u);
    EXPECT_TRUE(b.printer.LinesOf("cls").empty());
    EXPECT_TRUE(b.preview.Lines().empty());
    EXPECT_EQ(b.printer.Lines().back(), "enddoc");
}

TEST(RenderSheets, PreviewClearsBeforeTheCover)
{
    Bench b;
    b.panel.check5 = true;
    ASSERT_FALSE(b.Preview().has_value());
    const auto& lines = b.preview.Lines();
    EXPECT_EQ(b.preview.LinesOf("cls").size(), 1u);
    EXPECT_TRUE(b.preview.LinesOf("enddoc").empty());
    EXPECT_NE(lines.front(), "cls"); // the disc is drawn first, then cleared
}

TEST(RenderSheets, NeitherVersionDrawsNothing)
{
    Bench b;
    b.panel.check8 = false;
    ASSERT_FALSE(b.Preview().has_value());
    ASSERT_FALSE(b.Print().has_value());
    EXPECT_TRUE(b.preview.Lines().empty());
    EXPECT_TRUE(b.printer.Lines().empty());
}

TEST(RenderSheets, MissingPrinterIsReportedNotDrawn)
{
    Bench b;
    b.printerTarget = nullptr;
    EXPECT_EQ(b.Print(), std::optional<std::string>(kNoPrinterMessage));
    EXPECT_TRUE(b.preview.Lines().empty());
}

// A printer that rewrites Venus's series as soon as the first sheet is sent.
class SeriesChangingPrinter : public RecordingSurface {
public:
    SeriesChangingPrinter(std::filesystem::path data) : RecordingSurface(2.4), data_(std::move(data)) {}
    void EndDoc() override
    {
        RecordingSurface::EndDoc();
        if (changed_)
            return;
        changed_ = true;
        // U = 0, V = 1: right ascension 6 h, wherever the shipped series put it.
        std::ofstream(data_ / "DATA" / "VENUSU.DAT", std::ios::trunc) << "changed\r\n";
        std::ofstream(data_ / "DATA" / "VENUSV.DAT", std::ios::trunc) << "changed\r\n1,1,0,0,0\r\n";
    }

private:
    std::filesystem::path data_;
    bool changed_ = false;
};

// The planet series are read once when a command starts: a file changed while it
// draws does not reach its later sheets; the next command sees the change.
TEST(RenderSheets, PlanetSeriesAreReadOnceWhenTheCommandStarts)
{
    // A folder of this process's own: test runs of other builds go on beside it.
    const auto data = std::filesystem::temp_directory_path() / ("soranowa-series-once-" + std::to_string(::getpid()));
    std::filesystem::remove_all(data);
    std::filesystem::create_directories(data);
    std::filesystem::copy(std::filesystem::path(SORANOWA_SOURCE_DIR) / "DATA", data / "DATA");
    SetDataRoot(data);
    Bench b;
    b.panel.check9 = true; // both versions: the southern disc is drawn after the first EndDoc
    ASSERT_FALSE(b.Print().has_value());
    const std::vector<std::string> unchanged = b.printer.Lines(); // Venus is marked by default
    ASSERT_FALSE(unchanged.empty());

    SeriesChangingPrinter changing(data);
    b.printerTarget = &changing;
    ASSERT_FALSE(b.Print().has_value());
    EXPECT_EQ(changing.Lines(), unchanged);

    changing.Clear();
    ASSERT_FALSE(b.Print().has_value());
    EXPECT_NE(changing.Lines(), unchanged);
    SetDataRoot(SORANOWA_SOURCE_DIR);
    std::filesystem::remove_all(data);
}

TEST(RenderSheets, DataErrorAbortsTheDocumentAndReturnsTheMessage)
{
    Bench b;
    const auto empty = std::filesystem::temp_directory_path() / "soranowa-no-data";
    std::filesystem::create_directories(empty / "DATA");
    SetDataRoot(empty);
    // Every file of the command is read before anything is drawn: without planets the
    // star file is the first one missed, with a planet its series.
    b.panel.checkKinse = b.panel.checkKase = b.panel.checkMokuse = b.panel.checkDose = false;
    const auto err = b.Print();
    b.panel.checkKinse = true;
    RecordingSurface untouched{2.4};
    b.printerTarget = &untouched;
    const auto seriesErr = b.Print();
    SetDataRoot(SORANOWA_SOURCE_DIR);
    ASSERT_TRUE(err.has_value());
    EXPECT_NE(err->find("KOSEI.DAT"), std::string::npos) << *err;
    EXPECT_TRUE(b.printer.LinesOf("enddoc").empty()); // half a sheet is never sent
    EXPECT_TRUE(b.printer.LinesOf("circle").empty());
    ASSERT_TRUE(seriesErr.has_value());
    EXPECT_NE(seriesErr->find("VENUSU.DAT"), std::string::npos) << *seriesErr;
    EXPECT_TRUE(untouched.Lines().empty());
    std::filesystem::remove_all(empty);
}

} // namespace sn

namespace sn {

TEST(RenderSheets, NoMunicipalityChosenDrawsNothing)
{
    Bench b;
    b.panel.combo4.selected = -1;
    EXPECT_EQ(b.Preview(), std::optional<std::string>(kNoMunicipalityMessage));
    EXPECT_EQ(b.Print(), std::optional<std::string>(kNoMunicipalityMessage));
    EXPECT_TRUE(b.preview.Lines().empty());
    EXPECT_TRUE(b.printer.Lines().empty());
}

} // namespace sn
