// The program's face and size: the windows were laid out for a 9-point Gothic face,
// so the program, its tests and its screenshots all measure text with this one.
#pragma once

namespace sn {

// Maps the sheets' "ＭＳ ゴシック" to the installed Gothic face and makes the 9-point
// Gothic the application font. Call once, after the QApplication exists.
void UsePanelFont();

} // namespace sn
