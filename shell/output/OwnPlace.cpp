#include "shell/output/OwnPlace.h"

#include "core/RenderSettings.h"
#include "core/SettingsFields.h"
#include "core/Utf8.h"
#include "data/FieldReader.h"
#include "platform/GlyphOutlines.h"

namespace sn {

std::optional<std::string> UnprintableInName(const std::string& name)
{
    const LoadedFace* gothic = LoadedFaceFor(kGothicFace);
    for (std::size_t i = 0; i < name.size();) {
        const unsigned char lead = static_cast<unsigned char>(name[i]);
        const std::size_t n = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4; // as CodePoints reads
        const std::string one = name.substr(i, n);
        i += n;
        const char32_t c = CodePoints(one).front();
        // A character Shift-JIS lacks comes back from the round trip as another.
        const bool held = DecodeShiftJis(EncodeShiftJis(one)) == one;
        // Without the face the program refuses to draw at all, and says so itself.
        const bool drawn = !gothic || GlyphFor(*gothic, c).index != 0;
        if (!held || !drawn)
            return ShownText(one) + " は盤に印刷できない文字です（JIS の漢字・かな・英数字で書いてください）";
    }
    return std::nullopt;
}

std::optional<std::string> OwnPlaceRefusal(const PanelModel& panel, bool byCaption)
{
    if (auto problem = OwnPlaceProblem(panel, byCaption))
        return problem;
    if (!panel.checkIdoKeido)
        return std::nullopt;
    const SettingsField* row = FindSettingsField("ownPlaceName");
    if (auto problem = UnprintableInName(panel.textBasho))
        return std::string(byCaption ? row->caption : row->name) + ": " + *problem;
    return std::nullopt;
}

} // namespace sn
