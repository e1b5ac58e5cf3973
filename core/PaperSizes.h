// The papers a kit can be laid out on (core/PaperSizes.def), in millimetres, without
// the toolkit: the kit's fitting advice, the command line's --page, the export dialog
// and the help texts all read this one table.
#pragma once

#include <span>
#include <string>
#include <string_view>

namespace sn {

enum class PaperUse {
    Everyday, // offered by the export dialog and named by the kit's advice
    Large,    // a poster paper: --page only
};

struct PaperSize {
    std::string_view name;   // as the user writes and reads it: "A4", "B5", "Letter"
    double widthMm, heightMm; // portrait
    PaperUse use;
};

std::span<const PaperSize> PaperSizes();

// The paper of that name, any case ("b5" is B5); nullptr when there is none.
const PaperSize* PaperNamed(std::string_view name);

// Every paper's name, in the table's order, joined by `separator`.
std::string PaperNames(std::string_view separator);

} // namespace sn
