// The fourteen colour groups of the panel's "色の指定" frame: for each option its
// control name, the swatch it shows and the value it stores. The last option of
// every group is the user-colour option.
#pragma once

#include "core/Color.h"
#include "core/RenderSettings.h"

#include <array>
#include <vector>

namespace sn {

struct ColorOption {
    const char* control;  // e.g. "OptionK_yellow"
    const char* mark;     // "■", or "型" for the spectral option
    Color swatch;
    Color stored;
    bool isUser;
};

struct ColorGroup {
    const char* abbrev;   // "R", "K", "Sn", ...
    const char* caption;  // "星図", "恒星", ...
    Color RenderSettings::*field;
    std::vector<ColorOption> options;
    int initial;          // index of the initially selected option

    // The option at `index`, or null when there is none.
    const ColorOption* Option(int index) const
    {
        return index >= 0 && index < static_cast<int>(options.size()) ? &options[static_cast<std::size_t>(index)]
                                                                      : nullptr;
    }
    int UserOption() const { return static_cast<int>(options.size()) - 1; }
};

inline constexpr int kColorGroupCount = 14;

// The system button-shadow colour that a user option's swatch starts in (the classic
// default &H808080 for COLOR_BTNSHADOW).
inline constexpr Color kButtonShadow = 0x808080;

const std::array<ColorGroup, kColorGroupCount>& ColorGroups();

// Index of the group whose field is `field`, or -1.
int ColorGroupIndex(Color RenderSettings::*field);

} // namespace sn
