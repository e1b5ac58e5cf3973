// Small rules shared by the hour ring, the windows and the cover layouts.
#pragma once

#include "data/TextColumns.h"

#include <string>

namespace sn {

// Characters of a UTF-8 text (code points), the unit in which captions are centred.
inline int CharacterCount(const std::string& utf8) { return static_cast<int>(CharCount(utf8)); }

} // namespace sn
