// The command line of soranowa-render, parsed without touching the toolkit, so that
// refusals and --help come back at once.
#pragma once

#include "core/PaperSizes.h"
#include "render/AssembledView.h"
#include "shell/output/OutputFormats.h"

#include <optional>
#include <string>
#include <vector>

namespace sn::cli {

enum class Target { Preview, Printer };

inline constexpr int kDefaultDpi = 600;
inline constexpr int kMinDpi = 50;
inline constexpr int kMaxDpi = 2400;

struct Options {
    bool help = false;
    bool version = false;
    bool allSky = true;   // Check8 全天用
    bool southern = false; // Check9 南天用
    bool cover = false;
    Target target = Target::Preview;
    int dpi = kDefaultDpi;
    const OutputFormat* format = nullptr; // a row of the format table, never null once parsed
    const PaperSize* paper = nullptr;     // none: the sheet's square at true size
    std::vector<std::string> sets;
    std::string design;       // a design file read before the --set fields
    bool sheetsGiven = false; // --sheets given: it overrides the design's versions
    std::optional<JstMoment> at; // the assembled view turned to this moment
    std::string output;
    // Set: one kit PDF a municipality into this folder, in place of -o.
    std::string allPlacesDir;
    std::vector<std::string> notes; // for stderr: an old spelling that still works
};

// Parses argv[1..]; returns the options or the message of a refusal.
struct ParseResult {
    std::optional<Options> options;
    std::string error;
};
ParseResult ParseOptions(const std::vector<std::string>& args);

std::string UsageText();

} // namespace sn::cli
