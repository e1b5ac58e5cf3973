#include "disc/MilkyWayRandom.h"

namespace sn {

namespace {
std::mt19937_64& Generator()
{
    static std::mt19937_64 gen{std::random_device{}()};
    return gen;
}
// The sequence this thread draws from instead of the program's (DrawingFromSequence).
thread_local std::mt19937_64* tDrawingFrom = nullptr;
// The top 53 bits scaled by 2^-53: every double of [0, 1) on a 2^-53 grid, never 1.
constexpr int kUnusedBits = 11;
constexpr double kTwoToMinus53 = 1.0 / 9007199254740992.0;
} // namespace

double MilkyWayRandom()
{
    std::mt19937_64& gen = tDrawingFrom ? *tDrawingFrom : Generator();
    return static_cast<double>(gen() >> kUnusedBits) * kTwoToMinus53;
}

void SeedMilkyWayRandomForTest(std::uint64_t seed) { Generator().seed(seed); }

MilkyWaySequence::MilkyWaySequence() : generator_(Generator()) {}

DrawingFromSequence::DrawingFromSequence(MilkyWaySequence& sequence) : before_(tDrawingFrom)
{
    tDrawingFrom = &sequence.generator_;
}

DrawingFromSequence::~DrawingFromSequence() { tDrawingFrom = before_; }

void ContinueMilkyWayFrom(const MilkyWaySequence& sequence) { Generator() = sequence.generator_; }

} // namespace sn
