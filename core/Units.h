// Lengths on paper and screen. Every drawing is measured in twips, a twentieth of a
// point; device pixels are twips divided by the surface's twips per pixel.
#pragma once

namespace sn {

inline constexpr double kTwipsPerInch = 1440.0;
inline constexpr int kTwipsPerPoint = 20;
inline constexpr double kPointsPerInch = 72.0;
inline constexpr double kMmPerInch = 25.4;
// The sheets' scale rests on 567 twips to the centimetre, as the classic rounding of
// 1440 / 2.54 = 566.93 has it; every radius and margin, and so every trace, follows it.
inline constexpr int kTwipsPerCm = 567;
inline constexpr double kMmPerCm = 10.0;
inline constexpr double kTwipsPerMm = kTwipsPerCm / kMmPerCm;
inline constexpr double kPointsPerMm = kPointsPerInch / kMmPerInch;

// Device pixels to the millimetre of a surface of `twipsPerPixel`.
inline constexpr double PixelsPerMm(double twipsPerPixel) { return kTwipsPerMm / twipsPerPixel; }

} // namespace sn
