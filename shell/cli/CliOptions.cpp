#include "shell/cli/CliOptions.h"

#include <algorithm>
#include <charconv>
#include <filesystem>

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
    return "usage: soranowa-render [--version allsky|southern|both] [--cover] [--target preview|printer]\n"
           "                       [--dpi N] [--format png|bmp|pdf|svg|trace] [--page A4|A3|...]\n"
           "                       [--set FIELD=VALUE]... [--at YYYY-MM-DDTHH:MM] -o FILE\n"
           "\n"
           "Draws the planisphere as the preview and print commands of the program do.\n"
           "  --version   the versions to draw (default allsky)\n"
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
           "  --page      page of a pdf, svg or raster sheet (A4, A3, Letter, ...; default: the sheet's\n"
           "              square at true size); the sheet sits at the page's top-left\n"
           "  --set       set one field of the panel; may be repeated\n"
           "  --at        組み立てた早見盤: 星図盤を日本標準時のこの日時（2000〜2050年）に回し、\n"
           "              切り抜いた窓盤を重ねて描く（盤の年はこの日時の年）。版は allsky か southern\n"
           "              のどちらか一つ。trace では回した星図盤の図形、続いて窓の輪郭\n"
           "  -o          output file\n"
           "Exit status: 0 done, 1 the render or the writing failed, 2 bad command line.\n";
}

ParseResult ParseOptions(const std::vector<std::string>& args)
{
    Options o;
    std::optional<Format> format;
    std::optional<Target> target;

    for (std::size_t i = 0; i < args.size(); ++i) {
        std::string arg = args[i];
        std::optional<std::string> inlineValue;
        if (arg.rfind("--", 0) == 0) {
            const auto eq = arg.find('=');
            if (eq != std::string::npos) {
                inlineValue = arg.substr(eq + 1);
                arg = arg.substr(0, eq);
            }
        }
        const auto value = [&](std::string& out) -> bool {
            if (inlineValue) {
                out = *inlineValue;
                return true;
            }
            if (i + 1 >= args.size())
                return false;
            out = args[++i];
            return true;
        };
        const auto flag = [&]() { return !inlineValue; };

        std::string v;
        if (arg == "-h" || arg == "--help") {
            o.help = true;
        } else if (arg == "--cover" && flag()) {
            o.cover = true;
        } else if (arg == "--version") {
            if (!value(v))
                return Refuse("--version needs allsky, southern or both");
            if (v == "allsky")
                o.allSky = true, o.southern = false;
            else if (v == "southern")
                o.allSky = false, o.southern = true;
            else if (v == "both")
                o.allSky = true, o.southern = true;
            else
                return Refuse("--version: '" + v + "' is not allsky, southern or both");
        } else if (arg == "--target") {
            if (!value(v))
                return Refuse("--target needs preview or printer");
            if (v == "preview")
                target = Target::Preview;
            else if (v == "printer")
                target = Target::Printer;
            else
                return Refuse("--target: '" + v + "' is not preview or printer");
        } else if (arg == "--dpi") {
            if (!value(v))
                return Refuse("--dpi needs a number");
            int dpi = 0;
            const auto [p, ec] = std::from_chars(v.data(), v.data() + v.size(), dpi);
            if (ec != std::errc() || p != v.data() + v.size() || dpi < kMinDpi || dpi > kMaxDpi)
                return Refuse("--dpi: '" + v + "' is not a whole number in " + std::to_string(kMinDpi) + ".." +
                              std::to_string(kMaxDpi));
            o.dpi = dpi;
        } else if (arg == "--format") {
            if (!value(v))
                return Refuse("--format needs png, bmp, pdf, svg or trace");
            format = FormatNamed(v);
            if (!format)
                return Refuse("--format: '" + v + "' is not png, bmp, pdf, svg or trace");
        } else if (arg == "--page") {
            if (!value(v) || v.empty())
                return Refuse("--page needs a page size such as A4");
            o.page = v;
        } else if (arg == "--set") {
            if (!value(v))
                return Refuse("--set needs FIELD=VALUE");
            o.sets.push_back(v);
        } else if (arg == "--at") {
            if (!value(v))
                return Refuse("--at に日時を YYYY-MM-DDTHH:MM の形で続けてください");
            MomentParse m = ParseMoment(v);
            if (!m.moment)
                return Refuse("--at: " + m.error);
            o.at = m.moment;
        } else if (arg == "-o" || arg == "--output") {
            if (!value(v) || v.empty())
                return Refuse("-o needs a file name");
            o.output = v;
        } else {
            return Refuse("unknown option '" + args[i] + "' (see --help)");
        }
    }
    if (o.help)
        return {o, {}};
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
        return Refuse("--at は一つの版を描きます: --version allsky か southern を選んでください");
    if (o.cover)
        o.sets.insert(o.sets.begin(), "makeCover=1");
    return {o, {}};
}

} // namespace sn::cli
