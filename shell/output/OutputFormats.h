// The formats both programs write (shell/output/OutputFormats.def): --format and the
// output file's extension, --help, the export dialog's types and the man pages all read
// this one table.
#pragma once

#include "platform/FileDocumentSurface.h"

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace sn {

enum class OutputKind {
    Picture, // the preview picture, or one raster file a sheet
    Vector,  // documents only: never the preview
    Trace,   // the recording surface's text
};

enum class DialogOffer {
    Hidden,
    TrueSize,          // each sheet on its square at true size
    TrueSizeAndPapers, // and laid out on each paper of the paper table
};

struct OutputFormat {
    std::string_view names; // space-separated; the first is the format's name and suffix
    OutputKind kind;
    std::optional<DocumentFormat> document;
    DialogOffer dialog;
    std::string_view caption; // the export dialog's
    std::string_view help;    // the --help line's

    std::string_view Name() const { return names.substr(0, names.find(' ')); }
    std::vector<std::string_view> Names() const;
};

std::span<const OutputFormat> OutputFormats();

// The format one of whose names is `name`, any case; nullptr when none is.
const OutputFormat* OutputFormatNamed(std::string_view name);

// The names (first of each row) of the formats `pick` keeps, in the table's order,
// joined by `separator`.
template <typename Pick>
std::string OutputFormatNames(std::string_view separator, Pick pick)
{
    std::string names;
    for (const OutputFormat& f : OutputFormats())
        if (pick(f))
            names.append(names.empty() ? "" : separator).append(f.Name());
    return names;
}
inline std::string OutputFormatNames(std::string_view separator)
{
    return OutputFormatNames(separator, [](const OutputFormat&) { return true; });
}

} // namespace sn
