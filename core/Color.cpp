/*
 * Writes red first although it is the low byte: 0x0080FF becomes "#FF8000".
 */
#include "core/Color.h"

#include <cstdio>

namespace sn {

std::string ColorToHex(Color c)
{
    // Seven characters and the terminating null fill the buffer exactly.
    char buf[8];
    std::snprintf(buf, sizeof buf, "#%02X%02X%02X", RedOf(c), GreenOf(c), BlueOf(c));
    return buf;
}

} // namespace sn
