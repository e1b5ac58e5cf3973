// The Milky Way's pseudo-random generator: uniform in [0, 1), one sequence for the
// whole run of the program, seeded once from the system's entropy and never again,
// so every render continues where the last one stopped and the spray differs.
#pragma once

#include <cstdint>
#include <random>

namespace sn {

double MilkyWayRandom();

// Tests only: restart the sequence from a fixed seed so traces are reproducible.
void SeedMilkyWayRandomForTest(std::uint64_t seed);

// The sequence further on, for a later part of a render drawn on another thread while
// the part before it takes its numbers: the program's sequence as it is now, `skipped`
// numbers later (those the part before takes).
class MilkyWaySequence {
public:
    MilkyWaySequence();
    void Skip(std::uint64_t skipped) { generator_.discard(skipped); }

private:
    friend class DrawingFromSequence;
    friend void ContinueMilkyWayFrom(const MilkyWaySequence& sequence);
    std::mt19937_64 generator_;
};

// While it lives, MilkyWayRandom on the thread that made it draws from `sequence`.
class DrawingFromSequence {
public:
    explicit DrawingFromSequence(MilkyWaySequence& sequence);
    ~DrawingFromSequence();
    DrawingFromSequence(const DrawingFromSequence&) = delete;
    DrawingFromSequence& operator=(const DrawingFromSequence&) = delete;

private:
    std::mt19937_64* before_;
};

// The program's sequence goes on where `sequence` stopped: both parts drawn, the
// next render continues as if they had been drawn one after the other.
void ContinueMilkyWayFrom(const MilkyWaySequence& sequence);

} // namespace sn
