#include "disc/MilkyWayRandom.h"

#include <random>

namespace sn {

namespace {
std::mt19937_64& Generator()
{
    static std::mt19937_64 gen{std::random_device{}()};
    return gen;
}
// The top 53 bits scaled by 2^-53: every double of [0, 1) on a 2^-53 grid, never 1.
constexpr int kUnusedBits = 11;
constexpr double kTwoToMinus53 = 1.0 / 9007199254740992.0;
} // namespace

double MilkyWayRandom() { return static_cast<double>(Generator()() >> kUnusedBits) * kTwoToMinus53; }

void SeedMilkyWayRandomForTest(std::uint64_t seed) { Generator().seed(seed); }

} // namespace sn
