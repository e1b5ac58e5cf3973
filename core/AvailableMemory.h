// How much memory the process may still take, for the parts of the program that do
// more at once when there is room: a raster job's refusal, a PDF's pages painted side
// by side, the label placer's threads.
#pragma once

#include <cstdint>

namespace sn {

// Memory this process may still take: the least of the system's available memory,
// the control group's limit and the process's data and address-space limits.
std::uint64_t AvailableMemoryBytes();

// Whether `available` holds work done on threads of their own beside the caller's:
// each has its own stack and allocator arena, reserved whatever it then uses.
bool RoomForThreadsBeside(std::uint64_t available);

} // namespace sn
