// The paper a sheet is printed on, in device pixels of the drawing surface: the whole
// sheet of paper, and where on it the drawing origin (the printable area's top-left)
// lies. A file page is printable to its edges.
#pragma once

#include <string>

namespace sn {

struct PageArea {
    std::string name;             // as the user chose it: "A4", "A3", ...
    double paperWidth = 0;        // the whole paper
    double paperHeight = 0;
    double left = 0, top = 0;     // the printable area on the paper
    double width = 0, height = 0; // the printable area's size
};

} // namespace sn
