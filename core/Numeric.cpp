#include "core/Numeric.h"

#include <cmath>
#include <cstdio>

namespace sn {

std::int64_t RoundHalfEven(double v)
{
    // nearbyint follows the current rounding mode, which is round-to-nearest-even
    // unless someone changed it; std::fesetround is never called in this program.
    return static_cast<std::int64_t>(std::nearbyint(v));
}

std::int32_t RoundToInt32(double v)
{
    return static_cast<std::int32_t>(RoundHalfEven(v));
}

std::int16_t RoundToInt16(double v)
{
    if (!(v >= -32768.5 && v <= 32767.5))
        throw NumericOverflow("number does not fit a 16-bit field");
    const std::int64_t r = RoundHalfEven(v);
    if (r < -32768 || r > 32767)
        throw NumericOverflow("number does not fit a 16-bit field");
    return static_cast<std::int16_t>(r);
}

std::string NumberText(long long v)
{
    return (v >= 0 ? " " : "") + std::to_string(v);
}

std::string NumberText(double v)
{
    if (v == std::floor(v) && std::fabs(v) < 1e15)
        return NumberText(static_cast<long long>(v));
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.15g", std::fabs(v));
    std::string digits = buf;
    if (digits.rfind("0.", 0) == 0)
        digits.erase(0, 1);
    return (v < 0 ? "-" : " ") + digits;
}

} // namespace sn
