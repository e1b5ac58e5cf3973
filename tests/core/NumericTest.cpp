/*
 * Checks the rounding, the 16-bit range, the constant pi and the number text against literal
 * results, with cases placed at the edges where a neighbouring rule would answer differently.
 */
#include "core/Numeric.h"

#include <gtest/gtest.h>

namespace sn {

TEST(Numeric, RoundsHalvesToEven)
{
    struct Case { double in; long long out; };
    for (const Case c : {Case{2.5, 2}, {3.5, 4}, {-1.5, -2}, {-2.5, -2}, {0.5, 0}, {1.4999, 1}, {354.375, 354},
                         {1889.9999, 1890}}) {
        EXPECT_EQ(RoundHalfEven(c.in), c.out) << c.in;
    }
}

TEST(Numeric, Int16FieldRefusesOverflow)
{
    EXPECT_EQ(RoundToInt16(32767.4), 32767);
    EXPECT_EQ(RoundToInt16(-32768.5), -32768); // half to even stays inside
    // The tie between 32767 and 32768 goes to the even 32768, one past the range.
    EXPECT_THROW(RoundToInt16(32767.5), NumericOverflow);
    EXPECT_THROW(RoundToInt16(-32769), NumericOverflow);
    EXPECT_THROW(RoundToInt16(1e300), NumericOverflow);
}

TEST(Numeric, PiIsTheFifteenDigitValue)
{
    EXPECT_EQ(kPi, 3.14159265358979);
    EXPECT_LT(kPi, 3.141592653589793);
}

TEST(Numeric, NumberTextPutsASpaceBeforeNonNegative)
{
    EXPECT_EQ(NumberText(5LL), " 5");
    EXPECT_EQ(NumberText(0LL), " 0");
    EXPECT_EQ(NumberText(-12LL), "-12");
    EXPECT_EQ(NumberText(31.0), " 31");
    // The zero before the point is dropped, while the space in the sign's place stays.
    EXPECT_EQ(NumberText(0.5), " .5");
    EXPECT_EQ(NumberText(-0.25), "-.25");
}

} // namespace sn
