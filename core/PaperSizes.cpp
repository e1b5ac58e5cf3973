#include "core/PaperSizes.h"

#include <algorithm>
#include <cctype>

namespace sn {

namespace {

constexpr PaperSize kPapers[] = {
#define SN_PAPER(name, width, height) {#name, width, height},
#include "core/PaperSizes.def"
#undef SN_PAPER
};

bool SameLetters(std::string_view a, std::string_view b)
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](unsigned char x, unsigned char y) {
        return std::tolower(x) == std::tolower(y);
    });
}

} // namespace

std::span<const PaperSize> PaperSizes() { return kPapers; }

const PaperSize* PaperNamed(std::string_view name)
{
    for (const PaperSize& p : kPapers)
        if (SameLetters(p.name, name))
            return &p;
    return nullptr;
}

std::string PaperNames(std::string_view separator)
{
    std::string names;
    for (const PaperSize& p : kPapers)
        names.append(names.empty() ? "" : separator).append(p.name);
    return names;
}

} // namespace sn
