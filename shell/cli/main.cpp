// soranowa-render: the render of the preview and print commands, headless, into files.
#include "core/PanelModel.h"
#include "core/SettingsFields.h"
#include "data/DataFiles.h"
#include "data/Places.h"
#include "platform/FileDocumentSurface.h"
#include "platform/FontFaces.h"
#include "platform/PreviewSurface.h"
#include "platform/RecordingSurface.h"
#include "render/PanelPlaces.h"
#include "render/RenderSheets.h"
#include "shell/cli/CliOptions.h"

#include <QFile>
#include <QGuiApplication>
#include <QPageSize>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <exception>
#include <fstream>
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

std::optional<QPageSize> PageNamed(const std::string& name)
{
    const QString wanted = QString::fromStdString(name);
    for (int id = 0; id <= QPageSize::LastPageSize; ++id) {
        const auto pid = static_cast<QPageSize::PageSizeId>(id);
        if (QPageSize::key(pid).compare(wanted, Qt::CaseInsensitive) == 0)
            return QPageSize(pid);
    }
    return std::nullopt;
}

bool WriteText(const std::string& path, const std::string& text)
{
    std::ofstream out(path, std::ios::binary);
    out << text;
    return static_cast<bool>(out.flush());
}

// Qt warns on every headless start that XDG_RUNTIME_DIR is unset; that says nothing
// about the render and would bury the messages that do.
void QuietMessages(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (type == QtWarningMsg && message.startsWith(QLatin1String("QStandardPaths:")))
        return;
    std::cerr << qFormatLogMessage(type, context, message).toStdString() << "\n";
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

int Run(int argc, char** argv)
{
    SetExecutablePath(argv[0]);
    const ParseResult parsed = ParseOptions(std::vector<std::string>(argv + 1, argv + argc));
    if (!parsed.options)
        return Usage(parsed.error);
    const Options& opt = *parsed.options;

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
        std::cout << UsageText() << "\nFields of --set (FIELD=RANGE  initial VALUE  [panel control]):\n"
                  << SettingsHelp(panel);
        return 0;
    }

    std::optional<QPageSize> namedPage;
    if (!opt.page.empty() && !(namedPage = PageNamed(opt.page)))
        return Usage("--page: unknown page size '" + opt.page + "'");

    RenderSettings settings;
    panel.check8 = opt.allSky;
    panel.check9 = opt.southern;
    if (auto err = ApplySettings(opt.sets, panel, settings, MunicipalityListerOf(places)))
        return Usage(*err);
    if (placeError)
        return Fail(*placeError);

    // Text needs the font engine of a GUI application; without a display, draw offscreen.
    if (!std::getenv("DISPLAY") && !std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    qInstallMessageHandler(QuietMessages);
    // Never deleted: the process ends in main without tearing the toolkit down.
    new QGuiApplication(argc, argv);

    CaptureRenderSettings(panel, settings);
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
        bool ok = false;
        if (trace)
            ok = WriteText(opt.output, trace->Text());
        else if (opt.format == Format::Bmp)
            ok = picture->SaveBmp(output);
        else
            ok = picture->SavePng(output);
        return ok ? 0 : Fail("cannot write " + opt.output);
    }

    const double tpp = kTwipsPerInch / opt.dpi;
    if (opt.format == Format::Trace) {
        RecordingSurface trace(tpp);
        trace.SetInkMeasure(GlyphInk); // decide as the printed page does
        if (auto err = PrintCommand(panel, settings, places, &trace, ctx))
            return Fail(*err);
        return WriteText(opt.output, trace.Text()) ? 0 : Fail("cannot write " + opt.output);
    }

    QPageSize page;
    if (opt.page.empty()) {
        // The sheet's square at true size.
        page = SquarePage(PictureSide(PrinterScale(settings.radiusCm, tpp)), opt.dpi);
    } else {
        page = *namedPage;
    }
    const DocumentFormat format = opt.format == Format::Pdf   ? DocumentFormat::Pdf
                                  : opt.format == Format::Svg ? DocumentFormat::Svg
                                  : opt.format == Format::Bmp ? DocumentFormat::Bmp
                                                              : DocumentFormat::Png;
    FileDocumentSurface files(output, format, opt.dpi, page);
    auto err = PrintCommand(panel, settings, places, &files, ctx);
    if (!err) {
        try {
            files.Finish();
        } catch (const std::exception& e) {
            err = e.what();
        }
    }
    if (err) {
        // A failed render leaves no output that could pass for a finished one.
        try {
            files.Finish();
        } catch (...) {
        }
        for (const QString& f : files.Files())
            QFile::remove(f);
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
    // Every output file is written and closed by now, and a failed render has removed
    // its files. What is left is freeing memory and tearing down the toolkit and the
    // font configuration, which the system does faster by ending the process.
    std::cout.flush();
    std::cerr.flush();
    std::fflush(nullptr);
    std::_Exit(status);
}
