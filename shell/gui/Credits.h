// The maker and the sources of the shipped data, as the title window and the
// version box credit them (the same sources as ATTRIBUTION.md).
#pragma once

#include "core/ProgramInfo.h"

#include <QString>
#include <QStringList>

namespace sn {

QString ProgramName();
// The maker's whole name, as the title bar and the version box give it.
QString MakerName();
// The maker with the years of the work.
QString MakerLine();
// Where the planet positions, the places and the sky data come from.
QString PlanetCredit();
QString PlaceCredit();
QString SkyCredit();

} // namespace sn
