// The maker and the sources of the shipped data, as the title window and the
// version box credit them (the same sources as ATTRIBUTION.md).
#pragma once

#include <QString>
#include <QStringList>

namespace sn {

inline constexpr const char* kProgramName = "ソラノワ舎";
inline constexpr const char* kVersionText = "Ver.5.5";
inline constexpr const char* kMaker = "ミナモ学習館カササギ班";

// The maker with the years of the work.
QString MakerLine();
// Where the planet positions, the places and the sky data come from.
QString PlanetCredit();
QString PlaceCredit();
QString SkyCredit();

} // namespace sn
