// soranowa-render: the render of the preview and print commands, headless, into files.
#include "core/PanelModel.h"
#include "core/ProgramInfo.h"
#include "core/SettingsFields.h"
#include "core/StandardOutput.h"
#include "data/DataFiles.h"
#include "data/Places.h"
#include "data/FieldReader.h"
#include "platform/FileDocumentSurface.h"
#include "platform/GlyphOutlines.h"
#include "platform/OutputFile.h"
#include "platform/PreviewSurface.h"
#include "platform/RasterMemory.h"
#include "platform/RecordingSurface.h"
#include "platform/SheetFontConfig.h"
#include "render/AssembledView.h"
#include "render/Kit.h"
#include "render/PanelPlaces.h"
#include "render/RenderSheets.h"
#include "shell/cli/AllPlaces.h"
#include "shell/cli/CliOptions.h"
#include "shell/output/DesignFile.h"
#include "shell/output/ExportSheets.h"
#include "shell/output/OwnPlace.h"
#include "shell/output/PaperPage.h"

#include <QGuiApplication>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <exception>
#include <filesystem>
#include <future>
#include <iostream>
#include <new>
#include <system_error>

namespace {

using namespace sn;
using namespace sn::cli;

constexpr int kExitRenderFailed = 1;
constexpr int kExitUsage = 2;
int CurrentYear()
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return local.tm_year + 1900;
}

// Whole or not at all, like every other output; the message when it fails.
std::optional<std::string> WriteText(const QString& path, const std::string& text)
{
    OutputFile out(path);
    if (out.Open() && out.Write(text.data(), text.size()) && out.Commit())
        return std::nullopt;
    return out.Error().toStdString();
}

// Qt warns on every headless start that XDG_RUNTIME_DIR is unset; that says nothing
// about the render and would bury the messages that do.
void QuietMessages(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (type == QtWarningMsg && message.startsWith(QLatin1String("QStandardPaths:")))
        return;
    std::cerr << qFormatLogMessage(type, context, message).toStdString() << "\n";
}

std::string NoDataMessage(const std::vector<std::filesystem::path>& candidates)
{
    std::string text = "データフォルダー DATA/ が見つかりません。探した場所：";
    for (const auto& dir : candidates)
        text += "\n  " + dir.string();
    return text + "\n（" + kDataDirVariable + " で DATA/ をもつフォルダーを指定できます）";
}

int Fail(const std::string& message)
{
    std::cerr << "soranowa-render: " << message << "\n";
    return kExitRenderFailed;
}

// Out of memory anywhere: the one message, worded as the raster's refusal.
int FailForMemory() { return Fail(MemoryShortMessage(AvailableMemoryBytes()).toStdString()); }

// The picture of `side` pixels square, refused before anything is drawn when it cannot
// be held in memory.
std::optional<int> RefusePictureTooLarge(int side)
{
    if (const auto problem = RasterTooLarge(QSize(side, side), AvailableMemoryBytes()))
        return Fail(problem->toStdString());
    return std::nullopt;
}

int Usage(const std::string& message)
{
    std::cerr << "soranowa-render: " << message << "\n";
    return kExitUsage;
}

// The labels the render found no clear place for, on stderr: the sheets are drawn
// without them. A text left out in several places (the same cluster on both discs) is
// named once, with its count.
void ReportLeftOut(const std::vector<std::string>& texts)
{
    if (texts.empty())
        return;
    std::vector<std::pair<std::string, int>> counted; // in the order first left out
    for (const std::string& t : texts) {
        const auto it = std::find_if(counted.begin(), counted.end(), [&](const auto& c) { return c.first == t; });
        if (it == counted.end())
            counted.emplace_back(t, 1);
        else
            ++it->second;
    }
    std::string list;
    for (const auto& [t, n] : counted)
        list += (list.empty() ? "" : "、") + t + (n > 1 ? "（" + std::to_string(n) + " か所）" : "");
    std::cerr << "soranowa-render: 重ならずに置ける場所のない文字 " << texts.size() << " 個を省きました: " << list << "\n";
}

// A trace written whole, or the failure.
int WriteTrace(const RecordingSurface& trace, const QString& output)
{
    ReportLeftOut(trace.LabelsLeftOut());
    const auto problem = WriteText(output, trace.Text());
    return problem ? Fail(*problem) : 0;
}

int SavePicture(PreviewSurface& picture, const OutputFormat& format, const QString& output)
{
    ReportLeftOut(picture.LabelsLeftOut());
    QString problem;
    const bool ok = format.document == DocumentFormat::Bmp ? picture.SaveBmp(output, &problem)
                                                           : picture.SavePng(output, &problem);
    return ok ? 0 : Fail(problem.toStdString());
}

// Text on stdout, or the failure to write it.
int Print(const std::string& text)
{
    const auto problem = PutStandardOutput(text);
    return problem ? Fail(*problem) : 0;
}

int ReportFiles(const SheetFiles& written)
{
    if (written.error)
        return Fail(*written.error);
    ReportLeftOut(written.labelsLeftOut);
    std::string list;
    for (const QString& f : written.files)
        list += f.toStdString() + "\n";
    return Print(list);
}

bool IsTrace(const Options& opt) { return opt.format->kind == OutputKind::Trace; }

// What a render is drawn from, once the command line is read and the data loaded.
struct Job {
    const Options& opt;
    PanelModel panel;
    RenderSettings settings;
    Places places;
    QString output;
};

// The assembled wheel of one version turned to a moment, at one scale.
struct AssembledScene {
    RenderSettings s; // the panel's, with the moment's year
    const Places& places;
    bool isAllSky;
    bool printer;
    Scale scale;
    double turn; // the star disc's turn under the cover
    // Where it lies on a paper: moved by the kit's offset, as the sheets are.
    std::optional<KitLayout> onPaper = std::nullopt;
};

// The turned disc, then the cover as cut out along its window; on a surface that
// cannot cut (`cut` null: a trace), the window's outline in place of the cover.
void DrawAssembled(const AssembledScene& a, DrawingSurface& page, PainterSurface* cut)
{
    const double dx = a.onPaper ? a.onPaper->offsetX : 0, dy = a.onPaper ? a.onPaper->offsetY : 0;
    OffsetSurface moved(page, dx, dy);
    DrawingSurface& surface = a.onPaper ? static_cast<DrawingSurface&>(moved) : page;
    RenderContext ctx = SheetContext(surface, a.scale, a.printer, a.isAllSky);
    DrawTurnedDisc(a.s, ctx, a.turn);
    if (!cut) {
        DrawWindowOnly(a.s, ctx, a.places);
        return;
    }
    // The cut is made on the page itself, in its coordinates.
    std::vector<Dot> hole;
    for (const PagePoint& p : CoverOpening(a.s, ctx, a.places))
        hole.push_back({p.x + dx, p.y + dy});
    cut->SetCutOut(ctx.centerX + dx, ctx.centerY + dy, ctx.discRadius, hole);
    DrawCutCover(a.s, ctx, a.places);
    cut->ClearCutOut();
}

// The assembled view of one version at opt.at, as a trace, the picture or sheet files.
int WriteAssembled(const Job& job)
{
    const Options& opt = job.opt;
    if (job.panel.combo4.selected < 0)
        return Fail(kNoMunicipalityMessage);
    const JstMoment& at = *opt.at;
    const RenderSettings s = MomentSettings(job.settings, at);
    const double longitude = PlaceOf(job.places, s).longitude;
    const bool printer = opt.target == Target::Printer;
    const double tpp = printer ? kTwipsPerInch / opt.dpi : kScreenTwipsPerPixel;
    AssembledScene scene{s,
                         job.places,
                         opt.allSky,
                         printer,
                         printer ? PrinterScale(s.radiusCm, tpp) : PreviewScale(s.radiusCm),
                         AssemblyTurn(opt.allSky, s.preciseDates, at, longitude)};
    // On a paper the view is laid out as the kit's sheets are (centred, 5 mm of white,
    // refused where it does not fit); it carries no guide marks.
    std::optional<QPageSize> paperPage;
    if (printer && opt.paper) {
        paperPage = PageSizeOf(*opt.paper);
        RenderSettings unmarked = s;
        unmarked.assemblyGuide = false;
        scene.onPaper = LayOutKit(unmarked, FilePage(*paperPage, opt.dpi, std::string(opt.paper->name)), tpp);
        if (scene.onPaper->refusal)
            return Fail(*scene.onPaper->refusal);
    }
    try {
        if (IsTrace(opt)) {
            RecordingSurface trace(tpp);
            trace.SetInkMeasure(GlyphInk); // decide as the picture does
            DrawAssembled(scene, trace, nullptr);
            return WriteTrace(trace, job.output);
        }
        if (!printer) {
            PreviewSurface picture;
            const int side = PictureSide(scene.scale);
            if (const auto refused = RefusePictureTooLarge(side))
                return *refused;
            picture.ResizePicture(side, side);
            DrawAssembled(scene, picture, &picture);
            return SavePicture(picture, *opt.format, job.output);
        }
    } catch (const std::bad_alloc&) {
        return FailForMemory();
    } catch (const std::exception& e) {
        return Fail(e.what());
    }
    const QPageSize page = paperPage ? *paperPage : SquarePage(PictureSide(scene.scale), opt.dpi);
    return ReportFiles(WriteSheetFiles(job.output, *opt.format->document, opt.dpi, page,
                                       [&](FileDocumentSurface& files) -> std::optional<std::string> {
                                           DrawAssembled(scene, files, &files);
                                           files.EndDoc();
                                           return std::nullopt;
                                       }));
}

// The characters of the disc's numbers: the date ring's days and months, in figures
// or in kanji, and the planets' dates.
constexpr const char* kDiscNumberCharacters = "0123456789一二三四五六七八九十月日";

// The sky data, then from the face the glyphs of its names and of the disc's numbers,
// each of which is otherwise read and flattened when first measured or drawn.
SkyData ReadSkyAhead(const RenderSettings& s)
{
    SkyData sky = ReadSkyData(s);
    std::string text = kDiscNumberCharacters;
    for (const NameRecord& n : sky.names)
        text += n.text;
    ReadGlyphsAhead(s.TextFace(), text);
    return sky;
}

// What ReadSkyAhead read, if anything: a read that failed is read again by the
// command, which tells what is wrong with the files.
std::optional<SkyData> ReadAheadResult(std::future<SkyData> sky)
{
    if (!sky.valid())
        return std::nullopt;
    try {
        return sky.get();
    } catch (const std::bad_alloc&) {
        throw;
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

// The preview command's picture as the window shows it, or its trace; from `sky`
// when it holds the catalogues read.
int WritePreview(const Job& job, std::future<SkyData> sky)
{
    RenderContext ctx;
    if (IsTrace(job.opt)) {
        RecordingSurface trace(kScreenTwipsPerPixel);
        trace.SetInkMeasure(GlyphInk); // decide as the picture does
        if (auto err = PreviewCommand(job.panel, job.settings, job.places, trace, ctx))
            return Fail(*err);
        return WriteTrace(trace, job.output);
    }
    PreviewSurface picture;
    if (AnyVersionTicked(job.panel)) {
        const int side = PictureSide(PreviewScale(job.settings.radiusCm));
        if (const auto refused = RefusePictureTooLarge(side))
            return *refused;
        picture.ResizePicture(side, side);
    }
    const std::optional<SkyData> read = ReadAheadResult(std::move(sky));
    if (auto err = PreviewCommand(job.panel, job.settings, job.places, picture, ctx, read ? &*read : nullptr))
        return Fail(*err);
    return SavePicture(picture, *job.opt.format, job.output);
}

// The print command's sheets at --dpi: a trace, or files through the file surfaces
// (from `sky` when it holds the catalogues read).
int WritePrinted(const Job& job, std::future<SkyData> sky)
{
    const Options& opt = job.opt;
    RenderContext ctx;
    if (IsTrace(opt)) {
        RecordingSurface trace(kTwipsPerInch / opt.dpi);
        trace.SetInkMeasure(GlyphInk); // decide as the printed page does
        trace.SetPartsAtOnce(true);    // the versions drawn as a PDF draws them, side by side
        // On a paper the trace is the pages as they print: the laid-out sheets, their
        // marks and the guide page, each ended by its enddoc.
        if (auto err = opt.paper ? DrawOnPaper(job.panel, job.settings, job.places, ctx, trace, *opt.paper, opt.dpi)
                                 : PrintCommand(job.panel, job.settings, job.places, &trace, ctx))
            return Fail(*err);
        return WriteTrace(trace, job.output);
    }
    const std::optional<SkyData> read = ReadAheadResult(std::move(sky));
    return ReportFiles(ExportSheets(job.panel, job.settings, job.places, ctx,
                                    {job.output, *opt.format->document, opt.dpi, opt.paper}, read ? &*read : nullptr));
}

// The data root and the place table. A bad place file fails the render, but --help
// still lists every field: its message waits in `placeError`.
std::optional<int> LoadData(const Options& opt, Job& job, std::optional<std::string>& placeError)
{
    const std::vector<std::filesystem::path> candidates = ProgramDataRootCandidates();
    const std::optional<std::filesystem::path> root = FindDataRoot(candidates);
    if (root)
        SetDataRoot(*root);
    else if (!opt.help)
        return Fail(NoDataMessage(candidates));
    // One place is drawn: only the municipalities of the prefectures the settings can
    // choose are read.
    try {
        job.places = opt.allPlacesDir.empty() ? LoadPlacesOf(PrefecturesNamedIn(opt.sets)) : LoadPlaces();
    } catch (const std::bad_alloc&) {
        throw; // told as memory, not as a bad place file
    } catch (const std::exception& e) {
        placeError = e.what();
    }
    job.panel = InitialPanel(CurrentYear());
    FillPanelPlaces(job.panel, job.places);
    return std::nullopt;
}

// The panel as the options set it. Only the municipalities of the prefectures the
// settings name were read: should they end on another, that one's are read and the
// settings applied again to a fresh panel.
std::optional<int> ApplyOptions(Job& job)
{
    const Options& opt = job.opt;
    for (bool again = true;; again = false) {
        // A design is the panel the options then change.
        if (!opt.design.empty()) {
            const DesignRead read = ReadDesign(QString::fromStdString(opt.design), job.panel, job.settings,
                                               MunicipalityListerOf(job.places));
            if (!read.panel)
                return Fail(read.error.toStdString());
            job.panel = *read.panel;
        }
        if (opt.design.empty() || opt.sheetsGiven) {
            job.panel.check8 = opt.allSky;
            job.panel.check9 = opt.southern;
        }
        if (auto err = ApplySettings(opt.sets, job.panel, job.settings, MunicipalityListerOf(job.places)))
            return Usage(*err);
        if (auto refusal = OwnPlaceRefusal(job.panel, false))
            return Usage(*refusal);
        if (job.panel.checkIdoKeido && !opt.allPlacesDir.empty())
            return Usage("--all-places は市町村ごとの盤を描きます。ownPlace=1 とは使えません");
        RenderSettings chosen;
        CaptureRenderSettings(job.panel, chosen);
        // A number outside the table has no municipalities to read.
        if (!again || HoldsMunicipalities(job.places, chosen.prefectureNo))
            return std::nullopt;
        try {
            job.places = LoadPlacesOf({chosen.prefectureNo});
        } catch (const std::bad_alloc&) {
            throw; // told as memory, not as a bad place file
        } catch (const std::exception& e) {
            return Fail(e.what());
        }
        job.panel = InitialPanel(CurrentYear());
        FillPanelPlaces(job.panel, job.places);
        job.settings = RenderSettings();
    }
}

int PrintHelp(const PanelModel& panel)
{
    return Print(UsageText() + "\n--set の項目（項目=範囲  初期値 値  [パネルの表示, 部品]）:\n" + SettingsHelp(panel));
}

// The faces, and the toolkit for what it paints.
std::optional<int> StartPainting(const Options& opt, int& argc, char** argv)
{
    RemoveOutputsOnTermination();
    qInstallMessageHandler(QuietMessages);
    if (const std::string missing = FaceProblems(); !missing.empty())
        return Fail(missing);
    // Traces measure text from the face files alone; pictures and documents are painted
    // by the toolkit, whose text needs the font engine of a GUI application, never a
    // display: always offscreen, whatever DISPLAY or QT_QPA_PLATFORM name (an unknown
    // one would abort).
    if (!IsTrace(opt)) {
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
        // Sheets are all this program draws: it needs no other face.
        UseSheetFontsOnly();
        // Never deleted: the process ends in main without tearing the toolkit down.
        new QGuiApplication(argc, argv);
    }
    return std::nullopt;
}

int Run(int argc, char** argv)
{
    const ParseResult parsed = ParseOptions(std::vector<std::string>(argv + 1, argv + argc));
    if (!parsed.options)
        return Usage(parsed.error);
    const Options& opt = *parsed.options;
    for (const std::string& note : opt.notes)
        std::cerr << "soranowa-render: " << note << "\n";
    if (opt.version)
        return Print(std::string("soranowa-render ") + kVersion + "\n");

    Job job{opt, {}, {}, {}, QString::fromStdString(opt.output)};
    std::optional<std::string> placeError;
    if (const auto status = LoadData(opt, job, placeError))
        return *status;
    if (opt.help)
        return PrintHelp(job.panel);
    // Without the place table no municipality can be chosen; say what is wrong with
    // the file rather than asking for a choice the lists cannot offer.
    if (placeError)
        return Fail(*placeError);
    if (const auto status = ApplyOptions(job))
        return *status;
    if (!opt.allPlacesDir.empty()) {
        // Told once here rather than by every worker.
        if (const std::string missing = FaceProblems(); !missing.empty())
            return Fail(missing);
        return WriteAllPlaces(opt, job.places, job.panel, job.settings,
                              [&] { return StartPainting(opt, argc, argv); });
    }

    CaptureRenderSettings(job.panel, job.settings);
    // The catalogues, and the glyphs of the disc's texts, are read while the toolkit starts.
    std::future<SkyData> sky;
    if (!opt.at && !IsTrace(opt) && AnyVersionTicked(job.panel) && job.panel.combo4.selected >= 0) {
        try {
            sky = std::async(std::launch::async, [s = job.settings] { return ReadSkyAhead(s); });
        } catch (const std::system_error&) {
            // no thread to spare: the command reads them
        }
    }
    if (const auto status = StartPainting(opt, argc, argv))
        return *status;
    if (opt.at)
        return WriteAssembled(job);
    return opt.target == Target::Preview ? WritePreview(job, std::move(sky)) : WritePrinted(job, std::move(sky));
}

} // namespace

int main(int argc, char** argv)
{
    int status = kExitRenderFailed;
    try {
        status = Run(argc, argv);
    } catch (const std::bad_alloc&) {
        // Unwound to here, every output of the job has dropped its temporary file.
        status = FailForMemory();
    }
    // Every output file is in place by now, and a failed render has dropped its
    // temporary files. What is left is freeing memory and tearing down the toolkit and the
    // font configuration, which the system does faster by ending the process.
    std::cout.flush();
    std::cerr.flush();
    std::fflush(nullptr);
    std::_Exit(status);
}
