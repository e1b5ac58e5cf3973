// The Milky Way's pseudo-random generator: uniform in [0, 1), one sequence for the
// whole run of the program, seeded once from the system's entropy and never again,
// so every render continues where the last one stopped and the spray differs.
#pragma once

#include <cstdint>

namespace sn {

double MilkyWayRandom();

// Tests only: restart the sequence from a fixed seed so traces are reproducible.
void SeedMilkyWayRandomForTest(std::uint64_t seed);

} // namespace sn
