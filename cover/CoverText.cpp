#include "cover/CoverText.h"

#include "core/RotatedText.h"

#include <algorithm>

namespace sn {

int CoverTwips(const RenderContext& ctx) { return std::max(1, RoundedTwipsPerPixel(ctx)); }

int CharacterCount(const std::string& utf8)
{
    int n = 0;
    for (unsigned char c : utf8)
        if ((c & 0xC0) != 0x80) // every byte but a continuation byte starts a character
            ++n;
    return n;
}

} // namespace sn
