/*
 * Builds the program name, maker line and data credits as QStrings for display; the name constants
 * are decoded as UTF-8, and MakerLine takes its name from MakerName.
 */
#include "shell/gui/Credits.h"

namespace sn {

QString ProgramName() { return QString::fromUtf8(kProgramName); }

QString MakerName() { return QString::fromUtf8(kMakerHall) + QString::fromUtf8(kMakerTeam); }

QString MakerLine() { return QStringLiteral("製作：%1（2005–2026）").arg(MakerName()); }

QString PlanetCredit()
{
    return QStringLiteral("惑星の位置：ERFA（BSD-3-Clause）で計算した位置に当てはめた級数");
}

QString PlaceCredit()
{
    return QStringLiteral("市役所・町村役場の位置：localgovjp（Code for Fukui, CC0）");
}

QString SkyCredit() { return QStringLiteral("星・星座・天の川のデータ：d3-celestial（Olaf Frohn, BSD-3-Clause）"); }

} // namespace sn
