// The walk shared by both windows: a dot at point 0, then a line from each point
// back to the previous one (whose y is rounded to a whole pixel), and a hook after
// each point for the letters.
#pragma once

#include "astro/Projection.h"
#include "core/RenderContext.h"

#include <functional>

namespace sn {

inline constexpr int kWindowPoints = 361; // i = 0..360; point 360 closes the outline

// `at(i)` gives point i; `after(i, p)` runs right after point i is drawn.
void DrawWindowOutline(RenderContext& ctx, const std::function<PagePoint(int)>& at,
                       const std::function<void(int, PagePoint)>& after);

// The compass letters: 12 points.
inline constexpr int kWindowLetterPoints = 12;

} // namespace sn
