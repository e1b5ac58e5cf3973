/*
 * Turns the entries of PaperSizes.def into one constant table and answers name lookups from it.
 */
#include "core/PaperSizes.h"

#include "core/Utf8.h"

namespace sn {

namespace {

// The # turns each entry's name into text, and the .def file's order becomes the table's order.
constexpr PaperSize kPapers[] = {
#define SN_PAPER(name, width, height, use) {#name, width, height, PaperUse::use},
#include "core/PaperSizes.def"
#undef SN_PAPER
};

} // namespace

std::span<const PaperSize> PaperSizes() { return kPapers; }

const PaperSize* PaperNamed(std::string_view name)
{
    for (const PaperSize& p : kPapers)
        if (EqualsIgnoringAsciiCase(p.name, name))
            return &p;
    return nullptr;
}

std::string PaperNames(std::string_view separator)
{
    std::string names;
    // The separator goes before each name but the first, so none trails.
    for (const PaperSize& p : kPapers)
        names.append(names.empty() ? "" : separator).append(p.name);
    return names;
}

} // namespace sn
