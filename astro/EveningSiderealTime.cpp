// Greenwich mean sidereal time at 12:00 UTC (21:00 JST) of a civil date, IAU 2006.
#include "astro/SiderealTime.h"

#include <erfa.h>

#include <stdexcept>
#include <string>

namespace sn {

namespace {
constexpr double kNoonFraction = 0.5;       // 12:00 UTC as a fraction of the day
constexpr double kTtMinusTaiSeconds = 32.184; // TT - TAI, fixed by definition
constexpr double kSecondsPerDay = 86400.0;
// eraDat's warning for a date past its leap-second table (or before 1972, when UTC
// drifted): the value it returns stands, as the header says.
constexpr int kEraDatDubiousYear = 1;

std::string DateText(int year, int month, int day)
{
    return std::to_string(year) + "-" + std::to_string(month) + "-" + std::to_string(day);
}

// ERFA refuses a date with a negative status and then returns no usable value.
void CheckEraStatus(const char* routine, int status, int year, int month, int day)
{
    if (status < 0)
        throw SiderealTimeError(std::string("恒星時を計算できません: ") + routine + " が日付 " +
                                DateText(year, month, day) + " を受け付けません（状態 " + std::to_string(status) +
                                "）");
}
} // namespace

double EveningSiderealTime(int year, int month, int day)
{
    double mjd0 = 0, mjd = 0;
    CheckEraStatus("eraCal2jd", eraCal2jd(year, month, day, &mjd0, &mjd), year, month, day);
    // TAI - UTC from the leap-second table; a year past the table keeps its last value.
    double taiMinusUtc = 0;
    const int datStatus = eraDat(year, month, day, kNoonFraction, &taiMinusUtc);
    if (datStatus != kEraDatDubiousYear)
        CheckEraStatus("eraDat", datStatus, year, month, day);
    const double ut = mjd + kNoonFraction; // UT1 taken as UTC
    const double tt = ut + (taiMinusUtc + kTtMinusTaiSeconds) / kSecondsPerDay;
    return eraGmst06(mjd0, ut, mjd0, tt);
}

} // namespace sn
