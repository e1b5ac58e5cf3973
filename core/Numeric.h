// Numeric conventions shared by every layer.
//
// - kPi is the fifteen-digit value 3.14159265358979, deliberately not M_PI: every
//   angle on the sheets (projection, rings, ecliptic) is computed with it, and the
//   worked values and traces of the program depend on that exact double.
// - Conversions from real to integer round to the nearest integer, halves to the
//   even neighbour (2.5 -> 2, 3.5 -> 4, -1.5 -> -2).
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>

namespace sn {

inline constexpr double kPi = 3.14159265358979;

// Round half to even into a 64-bit integer. Values far outside the 64-bit range
// are the caller's business (device coordinates never come near it).
std::int64_t RoundHalfEven(double v);

// Round half to even into a 32-bit integer (device coordinates).
std::int32_t RoundToInt32(double v);

// Thrown by RoundToInt16 when the rounded value does not fit 16 bits; data readers
// catch it and rethrow with file and line.
class NumericOverflow : public std::overflow_error {
public:
    using std::overflow_error::overflow_error;
};

// Round half to even into a signed 16-bit field; throws NumericOverflow outside
// -32768..32767.
std::int16_t RoundToInt16(double v);

// The number-to-text rule of labels: one space before a non-negative number,
// a minus sign before a negative one; whole numbers without a decimal point,
// fractions without a leading zero (" .5", "-.25").
std::string NumberText(double v);
std::string NumberText(long long v);

} // namespace sn
