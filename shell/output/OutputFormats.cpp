/*
 * Builds the format table at compile time from the .def rows and looks formats up by any of their
 * names. The pointers and spans handed out refer to that static table, so they stay valid while
 * the program runs.
 */
#include "shell/output/OutputFormats.h"

#include "core/Utf8.h"

namespace sn {

namespace {

constexpr OutputFormat kFormats[] = {
#define SN_OUTPUT_FORMAT(names, kind, document, dialog, caption, help) \
    {names, OutputKind::kind, document, DialogOffer::dialog, caption, help},
#include "shell/output/OutputFormats.def"
#undef SN_OUTPUT_FORMAT
};

} // namespace

std::vector<std::string_view> OutputFormat::Names() const
{
    std::vector<std::string_view> out;
    // For "a b" the first pass takes "a" and leaves "b"; the second finds no space, takes "b" and
    // empties the rest, which ends the loop.
    for (std::string_view rest = names; !rest.empty();) {
        const std::size_t space = rest.find(' ');
        out.push_back(rest.substr(0, space));
        rest = space == std::string_view::npos ? std::string_view{} : rest.substr(space + 1);
    }
    return out;
}

std::span<const OutputFormat> OutputFormats() { return kFormats; }

const OutputFormat* OutputFormatNamed(std::string_view name)
{
    for (const OutputFormat& f : kFormats)
        for (std::string_view n : f.Names())
            if (EqualsIgnoringAsciiCase(n, name))
                return &f;
    return nullptr;
}

} // namespace sn
