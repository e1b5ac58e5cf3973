// Small rules shared by the hour ring, the windows and the cover layouts.
#pragma once

#include "core/RenderContext.h"

#include <string>

namespace sn {

// The target's twips per pixel as a whole number, never below 1: the cover divides
// text heights by it, and a device finer than 1 twip per pixel must not divide by 0.
int CoverTwips(const RenderContext& ctx);

// Characters of a UTF-8 text (code points), the unit in which captions are centred.
int CharacterCount(const std::string& utf8);

} // namespace sn
