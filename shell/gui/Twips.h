// The windows are laid out in twips, as their forms were drawn; the screen has 15
// twips per pixel.
#pragma once

#include <QRect>

namespace sn {

inline constexpr int kLayoutTwipsPerPixel = 15;

constexpr int Px(int twips) { return (twips + kLayoutTwipsPerPixel / 2) / kLayoutTwipsPerPixel; }
inline QRect TwipRect(int x, int y, int w, int h) { return QRect(Px(x), Px(y), Px(w), Px(h)); }

} // namespace sn
