#include "disc/DateTick.h"

#include "core/Numeric.h"

namespace sn {

namespace {
// The ring's own offsets: 21 March at angle 0 on the all-sky disc (n - 31 - Feb - 21),
// 19 September at -360 deg on the southern disc (n + 30 + 31 + 30 + 12).
constexpr int kAllSkyOffsetAfterFebruary = 31 + 21;
constexpr int kSouthernOffset = 30 + 31 + 30 + 12;
constexpr int kMonthDays[12] = {31, 0, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
} // namespace

double DateTickAngle(bool isAllSky, int year, int month, int day)
{
    const bool leap = year % 4 == 0;
    const int D = leap ? 366 : 365;
    const int Fe = leap ? 29 : 28;
    int n = day;
    for (int j = 1; j < month; ++j)
        n += j == 2 ? Fe : kMonthDays[j - 1];
    const double twoPi = 2 * kPi;
    return isAllSky ? (n - Fe - kAllSkyOffsetAfterFebruary) * twoPi / D : (n + kSouthernOffset) * (-twoPi) / D;
}

} // namespace sn
