// soranowa-render: the render of the preview and print commands, headless, into files.
#include "core/PanelModel.h"
#include "core/ProgramInfo.h"
#include "core/SettingsFields.h"
#include "data/DataFiles.h"
#include "data/Places.h"
#include "data/FieldReader.h"
#include "platform/FileDocumentSurface.h"
#include "platform/GlyphOutlines.h"
#include "platform/OutputFile.h"
#include "platform/PreviewSurface.h"
#include "platform/RecordingSurface.h"
#include "platform/SheetFontConfig.h"
#include "render/AssembledView.h"
#include "render/Kit.h"
#include "render/PanelPlaces.h"
#include "render/RenderSheets.h"
#include "shell/cli/CliOptions.h"

#include <QGuiApplication>
#include <QPageSize>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <exception>
#include <filesystem>
#include <iostream>
#include <memory>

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

struct NamedPage {
    QPageSize size;
    std::string name; // as messages write it
};

std::optional<NamedPage> PageNamed(const std::string& name)
{
    const QString wanted = QString::fromStdString(name);
    // In Japan B4 and B5 are the JIS sizes, a little larger than the ISO ones.
    const std::pair<const char*, QPageSize::PageSizeId> japanese[] = {{"B4", QPageSize::JisB4},
                                                                      {"B5", QPageSize::JisB5}};
    for (const auto& [key, id] : japanese)
        if (wanted.compare(QLatin1String(key), Qt::CaseInsensitive) == 0)
            return NamedPage{QPageSize(id), key};
    for (int id = 0; id <= QPageSize::LastPageSize; ++id) {
        const auto pid = static_cast<QPageSize::PageSizeId>(id);
        // "Custom" names no size at all (it would fall back to A4).
        if (pid == QPageSize::Custom)
            continue;
        if (QPageSize::key(pid).compare(wanted, Qt::CaseInsensitive) == 0)
            return NamedPage{QPageSize(pid), QPageSize::key(pid).toStdString()};
    }
    return std::nullopt;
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

int Usage(const std::string& message)
{
    std::cerr << "soranowa-render: " << message << "\n";
    return kExitUsage;
}

// The assembled view of one version at opt.at: the turned disc, then the cover as
// cut out (a trace gets the window's outline in place of the cover).
int WriteAssembled(const Options& opt, const PanelModel& panel, const RenderSettings& captured, const Places& places)
{
    if (panel.combo4.selected < 0)
        return Fail(kNoMunicipalityMessage);
    const JstMoment& at = *opt.at;
    const RenderSettings s = MomentSettings(captured, at);
    const bool isAllSky = opt.allSky;
    const double longitude = PlaceAt(places.table, s.prefectureNo, s.municipalityNo).longitude;
    const double turn = AssemblyTurn(isAllSky, s.preciseDates, at, longitude);
    const bool printer = opt.target == Target::Printer;
    const double tpp = printer ? kTwipsPerInch / opt.dpi : kScreenTwipsPerPixel;
    const Scale scale = printer ? PrinterScale(s.radiusCm, tpp) : PreviewScale(s.radiusCm);

    auto draw = [&](DrawingSurface& surface, PainterSurface* cut) {
        RenderContext ctx = SheetContext(surface, scale, printer, isAllSky);
        DrawTurnedDisc(s, ctx, turn);
        if (!cut) {
            DrawWindowOnly(s, ctx, places);
            return;
        }
        std::vector<Dot> hole;
        for (const PagePoint& p : CoverOpening(s, ctx, places))
            hole.push_back({p.x, p.y});
        cut->SetCutOut(ctx.centerX, ctx.centerY, ctx.discRadius, hole);
        DrawCutCover(s, ctx, places);
        cut->ClearCutOut();
    };

    const QString output = QString::fromStdString(opt.output);
    try {
        if (opt.format == Format::Trace) {
            RecordingSurface trace(tpp);
            trace.SetInkMeasure(GlyphInk); // decide as the picture does
            draw(trace, nullptr);
            const auto problem = WriteText(output, trace.Text());
            return problem ? Fail(*problem) : 0;
        }
        if (!printer) {
            PreviewSurface picture;
            const int side = PictureSide(scale);
            picture.ResizePicture(side, side);
            draw(picture, &picture);
            QString problem;
            const bool ok = opt.format == Format::Bmp ? picture.SaveBmp(output, &problem) : picture.SavePng(output, &problem);
            return ok ? 0 : Fail(problem.toStdString());
        }
        const QPageSize page = opt.page.empty() ? SquarePage(PictureSide(scale), opt.dpi) : PageNamed(opt.page)->size;
        const DocumentFormat format = opt.format == Format::Pdf   ? DocumentFormat::Pdf
                                      : opt.format == Format::Svg ? DocumentFormat::Svg
                                      : opt.format == Format::Bmp ? DocumentFormat::Bmp
                                                                  : DocumentFormat::Png;
        FileDocumentSurface files(output, format, opt.dpi, page);
        try {
            draw(files, &files);
            files.EndDoc();
            files.Finish();
        } catch (...) {
            // A failed render puts no file in place: the targets stay as they were.
            files.AbortDoc();
            files.Abandon();
            throw;
        }
        for (const QString& f : files.Files())
            std::cout << f.toStdString() << "\n";
        return 0;
    } catch (const std::exception& e) {
        return Fail(e.what());
    }
}

int Run(int argc, char** argv)
{
    const ParseResult parsed = ParseOptions(std::vector<std::string>(argv + 1, argv + argc));
    if (!parsed.options)
        return Usage(parsed.error);
    const Options& opt = *parsed.options;
    for (const std::string& note : opt.notes)
        std::cerr << "soranowa-render: " << note << "\n";
    if (opt.version) {
        std::cout << "soranowa-render " << kVersion << "\n";
        return 0;
    }

    const std::vector<std::filesystem::path> candidates = ProgramDataRootCandidates();
    const std::optional<std::filesystem::path> root = FindDataRoot(candidates);
    if (root)
        SetDataRoot(*root);
    else if (!opt.help)
        return Fail(NoDataMessage(candidates));

    // The place table fills the place lists; a bad place file fails the render, but
    // --help still lists every field.
    Places places;
    std::optional<std::string> placeError;
    try {
        places = LoadPlaces();
    } catch (const std::exception& e) {
        placeError = e.what();
    }
    PanelModel panel = InitialPanel(CurrentYear());
    FillPanelPlaces(panel, places);

    if (opt.help) {
        std::cout << UsageText() << "\n--set の項目（項目=範囲  初期値 値  [パネルの表示, 部品]）:\n"
                  << SettingsHelp(panel);
        return 0;
    }

    std::optional<NamedPage> namedPage;
    if (!opt.page.empty() && !(namedPage = PageNamed(opt.page)))
        return Usage("--page: 知らない用紙サイズです: " + ShownField(opt.page));

    // Without the place table no municipality can be chosen; say what is wrong with
    // the file rather than asking for a choice the lists cannot offer.
    if (placeError)
        return Fail(*placeError);
    RenderSettings settings;
    panel.check8 = opt.allSky;
    panel.check9 = opt.southern;
    if (auto err = ApplySettings(opt.sets, panel, settings, MunicipalityListerOf(places)))
        return Usage(*err);

    RemoveOutputsOnTermination();
    qInstallMessageHandler(QuietMessages);
    if (const std::string missing = FaceProblems(); !missing.empty())
        return Fail(missing);
    // Traces measure text from the face files alone; pictures and documents are painted
    // by the toolkit, whose text needs the font engine of a GUI application, never a
    // display: always offscreen, whatever DISPLAY or QT_QPA_PLATFORM name (an unknown
    // one would abort).
    if (opt.format != Format::Trace) {
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
        // Sheets are all this program draws: it needs no other face.
        UseSheetFontsOnly();
        // Never deleted: the process ends in main without tearing the toolkit down.
        new QGuiApplication(argc, argv);
    }

    CaptureRenderSettings(panel, settings);
    if (opt.at)
        return WriteAssembled(opt, panel, settings, places);
    RenderContext ctx;
    const QString output = QString::fromStdString(opt.output);

    if (opt.target == Target::Preview) {
        std::unique_ptr<PreviewSurface> picture;
        std::unique_ptr<RecordingSurface> trace;
        DrawingSurface* surface = nullptr;
        if (opt.format == Format::Trace) {
            trace = std::make_unique<RecordingSurface>(kScreenTwipsPerPixel);
            trace->SetInkMeasure(GlyphInk); // decide as the picture does
            surface = trace.get();
        } else {
            picture = std::make_unique<PreviewSurface>();
            if (AnyVersionTicked(panel)) {
                const int side = PictureSide(PreviewScale(settings.radiusCm));
                picture->ResizePicture(side, side);
            }
            surface = picture.get();
        }
        if (auto err = PreviewCommand(panel, settings, places, *surface, ctx))
            return Fail(*err);
        if (trace) {
            const auto problem = WriteText(output, trace->Text());
            return problem ? Fail(*problem) : 0;
        }
        QString problem;
        const bool ok = opt.format == Format::Bmp ? picture->SaveBmp(output, &problem) : picture->SavePng(output, &problem);
        return ok ? 0 : Fail(problem.toStdString());
    }

    const double tpp = kTwipsPerInch / opt.dpi;
    if (opt.format == Format::Trace) {
        RecordingSurface trace(tpp);
        trace.SetInkMeasure(GlyphInk); // decide as the printed page does
        // On paper the trace is the pages as they print: the laid-out sheets, their
        // marks and the guide page, each ended by its enddoc.
        if (auto err = namedPage ? PrintOnPaper(panel, settings, places, &trace,
                                                FilePage(namedPage->size, opt.dpi, namedPage->name), ctx)
                                 : PrintCommand(panel, settings, places, &trace, ctx))
            return Fail(*err);
        const auto problem = WriteText(output, trace.Text());
        return problem ? Fail(*problem) : 0;
    }

    // The sheet's square at true size, or the paper it is laid out on.
    const QPageSize page =
        namedPage ? namedPage->size : SquarePage(PictureSide(PrinterScale(settings.radiusCm, tpp)), opt.dpi);
    const DocumentFormat format = opt.format == Format::Pdf   ? DocumentFormat::Pdf
                                  : opt.format == Format::Svg ? DocumentFormat::Svg
                                  : opt.format == Format::Bmp ? DocumentFormat::Bmp
                                                              : DocumentFormat::Png;
    FileDocumentSurface files(output, format, opt.dpi, page);
    auto err = namedPage ? PrintOnPaper(panel, settings, places, &files, FilePage(page, opt.dpi, namedPage->name), ctx)
                         : PrintCommand(panel, settings, places, &files, ctx);
    if (!err) {
        try {
            files.Finish();
        } catch (const std::exception& e) {
            err = e.what();
        }
    }
    if (err) {
        // A failed render puts no file in place: the targets stay as they were.
        files.Abandon();
        return Fail(*err);
    }
    for (const QString& f : files.Files())
        std::cout << f.toStdString() << "\n";
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    const int status = Run(argc, argv);
    // Every output file is in place by now, and a failed render has dropped its
    // temporary files. What is left is freeing memory and tearing down the toolkit and the
    // font configuration, which the system does faster by ending the process.
    std::cout.flush();
    std::cerr.flush();
    std::fflush(nullptr);
    std::_Exit(status);
}
