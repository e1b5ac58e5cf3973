#include "shell/cli/CliOptions.h"

#include <algorithm>
#include <charconv>
#include <filesystem>

#include <QCommandLineParser>
#include <QStringList>

namespace sn::cli {

namespace {

std::optional<Format> FormatNamed(std::string name)
{
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    if (name == "png")
        return Format::Png;
    if (name == "bmp")
        return Format::Bmp;
    if (name == "pdf")
        return Format::Pdf;
    if (name == "svg")
        return Format::Svg;
    if (name == "trace" || name == "txt")
        return Format::Trace;
    return std::nullopt;
}

ParseResult Refuse(std::string message) { return {std::nullopt, std::move(message)}; }

} // namespace

std::string UsageText()
{
    return "usage: soranowa-render [--sheets allsky|southern|both] [--cover] [--target preview|printer]\n"
           "                       [--dpi N] [--format png|bmp|pdf|svg|trace] [--page A4|A3|B4|B5|Letter]\n"
           "                       [--guide|--no-guide]\n"
           "                       [--set FIELD=VALUE]... [--at YYYY-MM-DDTHH:MM] -o FILE\n"
           "       soranowa-render --help | --version\n"
           "\n"
           "Draws the planisphere as the preview and print commands of the program do.\n"
           "  --sheets    the versions to draw (default allsky; the old spelling --version allsky|\n"
           "              southern|both still works, with a note)\n"
           "  --cover     draw the cover sheet too (same as --set makeCover=1)\n"
           "  --target    preview: the preview picture at 34 px/cm, 15 twips per pixel, written as it\n"
           "              stands at the end (default for png, bmp, trace);\n"
           "              printer: as printed at --dpi, one document per sheet (default for pdf, svg):\n"
           "              pdf one page per sheet, svg/png/bmp FILE-1.svg, FILE-2.svg, ..., trace one\n"
           "              file with an enddoc line after each sheet\n"
           "  --dpi       printer resolution, " +
           std::to_string(kMinDpi) + ".." + std::to_string(kMaxDpi) + " (default " + std::to_string(kDefaultDpi) +
           "; printer target only)\n"
           "  --format    output format (default from the extension of -o; .trace or .txt for trace)\n"
           "  --page      paper of a pdf, svg or raster sheet (A4, A3, B4, B5, Letter, ...; B sizes are\n"
           "              JIS; default: the sheet's square at true size); each sheet is centred with at\n"
           "              least 5 mm of white on every side, and a sheet that does not fit is refused\n"
           "  --guide     on --page: the sheet's name, place and year, the cut line, a pivot cross, a\n"
           "              10 cm check bar and a last page of assembly steps (default, as the panel's\n"
           "              組み立て案内; same as --set assemblyGuide=1)\n"
           "  --no-guide  on --page: the sheets alone\n"
           "  --set       set one field of the panel; may be repeated\n"
           "  --at        組み立てた早見盤: 星図盤を日本標準時のこの日時（2000〜2050年）に回し、\n"
           "              切り抜いた窓盤を重ねて描く（盤の年はこの日時の年）。版は allsky か southern\n"
           "              のどちらか一つ。trace では回した星図盤の図形、続いて窓の輪郭\n"
           "  -o, --output  output file\n"
           "  -h, --help    this text and every field of --set\n"
           "  -v, --version the version of the program\n"
           "Exit status: 0 done, 1 the render or the writing failed, 2 bad command line.\n";
}

namespace {

bool SheetChoice(const std::string& v, Options& o)
{
    if (v == "allsky")
        o.allSky = true, o.southern = false;
    else if (v == "southern")
        o.allSky = false, o.southern = true;
    else if (v == "both")
        o.allSky = true, o.southern = true;
    else
        return false;
    return true;
}

// The sheet choice was once written "--version allsky|southern|both"; scripts that still
// say so keep working. "--version" followed by a word that is no option is that old form.
QStringList WithOldSheetChoice(const std::vector<std::string>& args, std::vector<std::string>& notes)
{
    QStringList out{QStringLiteral("soranowa-render")};
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        std::optional<std::string> choice;
        if (a.rfind("--version=", 0) == 0)
            choice = a.substr(std::string("--version=").size());
        else if (a == "--version" && i + 1 < args.size() && !args[i + 1].empty() && args[i + 1][0] != '-')
            choice = args[++i];
        if (choice) {
            notes.push_back("--version " + *choice + " は --sheets " + *choice +
                            " になりました（--version は今後バージョン表示だけになります）");
            out << QStringLiteral("--sheets") << QString::fromStdString(*choice);
        } else {
            out << QString::fromStdString(a);
        }
    }
    return out;
}

} // namespace

ParseResult ParseOptions(const std::vector<std::string>& args)
{
    Options o;
    const QStringList argv = WithOldSheetChoice(args, o.notes);

    QCommandLineParser p;
    p.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")}, {});
    const QCommandLineOption version({QStringLiteral("v"), QStringLiteral("version")}, {});
    const QCommandLineOption sheets(QStringLiteral("sheets"), {}, QStringLiteral("SHEETS"));
    const QCommandLineOption cover(QStringLiteral("cover"), {});
    const QCommandLineOption targetOpt(QStringLiteral("target"), {}, QStringLiteral("TARGET"));
    const QCommandLineOption dpiOpt(QStringLiteral("dpi"), {}, QStringLiteral("N"));
    const QCommandLineOption formatOpt(QStringLiteral("format"), {}, QStringLiteral("FORMAT"));
    const QCommandLineOption pageOpt(QStringLiteral("page"), {}, QStringLiteral("PAGE"));
    const QCommandLineOption setOpt(QStringLiteral("set"), {}, QStringLiteral("FIELD=VALUE"));
    const QCommandLineOption outputOpt({QStringLiteral("o"), QStringLiteral("output")}, {}, QStringLiteral("FILE"));
    const QCommandLineOption atOpt(QStringLiteral("at"), {}, QStringLiteral("YYYY-MM-DDTHH:MM"));
    const QCommandLineOption guide(QStringLiteral("guide"), {});
    const QCommandLineOption noGuide(QStringLiteral("no-guide"), {});
    p.addOptions({help, version, sheets, cover, targetOpt, dpiOpt, formatOpt, pageOpt, setOpt, outputOpt, atOpt});
    p.addOptions({guide, noGuide});
    if (!p.parse(argv))
        return Refuse(p.errorText().toStdString() + " (see --help)");
    if (!p.positionalArguments().isEmpty())
        return Refuse("unexpected argument '" + p.positionalArguments().first().toStdString() + "' (see --help)");

    // The last of a repeated option counts, as it did when the options were read in turn.
    const auto last = [&p](const QCommandLineOption& opt) { return p.values(opt).last().toStdString(); };
    o.help = p.isSet(help);
    o.version = p.isSet(version);
    if (o.help || o.version)
        return {o, {}};

    o.cover = p.isSet(cover);
    if (p.isSet(sheets) && !SheetChoice(last(sheets), o))
        return Refuse("--sheets: '" + last(sheets) + "' is not allsky, southern or both");

    std::optional<Target> target;
    if (p.isSet(targetOpt)) {
        const std::string v = last(targetOpt);
        if (v == "preview")
            target = Target::Preview;
        else if (v == "printer")
            target = Target::Printer;
        else
            return Refuse("--target: '" + v + "' is not preview or printer");
    }
    if (p.isSet(dpiOpt)) {
        const std::string v = last(dpiOpt);
        int dpi = 0;
        const auto [ptr, ec] = std::from_chars(v.data(), v.data() + v.size(), dpi);
        if (ec != std::errc() || ptr != v.data() + v.size() || dpi < kMinDpi || dpi > kMaxDpi)
            return Refuse("--dpi: '" + v + "' is not a whole number in " + std::to_string(kMinDpi) + ".." +
                          std::to_string(kMaxDpi));
        o.dpi = dpi;
    }
    std::optional<Format> format;
    if (p.isSet(formatOpt)) {
        format = FormatNamed(last(formatOpt));
        if (!format)
            return Refuse("--format: '" + last(formatOpt) + "' is not png, bmp, pdf, svg or trace");
    }
    if (p.isSet(pageOpt)) {
        o.page = last(pageOpt);
        if (o.page.empty())
            return Refuse("--page needs a page size such as A4");
    }
    for (const QString& v : p.values(setOpt))
        o.sets.push_back(v.toStdString());
    if (p.isSet(guide) && p.isSet(noGuide))
        return Refuse("--guide and --no-guide cannot both be given");
    if (p.isSet(guide) || p.isSet(noGuide))
        o.sets.push_back(p.isSet(guide) ? "assemblyGuide=1" : "assemblyGuide=0");
    if (p.isSet(outputOpt))
        o.output = last(outputOpt);
    if (p.isSet(atOpt)) {
        const MomentParse m = ParseMoment(last(atOpt));
        if (!m.moment)
            return Refuse("--at: " + m.error);
        o.at = m.moment;
    }

    if (o.output.empty())
        return Refuse("no output file: give -o FILE");
    if (!format) {
        const std::string ext = std::filesystem::path(o.output).extension().string();
        format = ext.size() > 1 ? FormatNamed(ext.substr(1)) : std::nullopt;
        if (!format)
            return Refuse("cannot tell the format from '" + o.output + "': give --format");
    }
    o.format = *format;
    const bool vector = o.format == Format::Pdf || o.format == Format::Svg;
    o.target = target.value_or(vector ? Target::Printer : Target::Preview);
    if (o.target == Target::Preview && vector)
        return Refuse("the preview picture is written as png, bmp or trace; pdf and svg need --target printer");
    if (o.at && o.allSky && o.southern)
        return Refuse("--at は一つの版を描きます: --sheets allsky か southern を選んでください");
    if (o.cover)
        o.sets.insert(o.sets.begin(), "makeCover=1");
    return {o, {}};
}

} // namespace sn::cli
