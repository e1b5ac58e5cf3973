#include "core/Numeric.h"
#include "core/ProgramInfo.h"
#include "cover/Captions.h"
#include "cover/CoverLayers.h"
#include "cover/CoverText.h"

namespace sn {

void DrawSouthernCover(const RenderSettings& s, RenderContext& ctx, const Places& places, int margin)
{
    const CaptionStyle st = DrawCoverBase(s, ctx, places, false, margin);
    const double R = ctx.discRadius;

    // The version's mark, moved towards the title (left, the way the columns step)
    // by the least whole pixels that keep it clear of the letters and the ring (南
    // at 5 cm).
    const std::string mark = "（南天用）";
    const int s1 = CaptionSize(st, 20), h1 = CaptionHeight(st, s1);
    const std::vector<CaptionRun> markRun{{s1, RoundToInt32(ctx.centerX - R / 10), CenteredY(ctx, CharacterCount(mark), h1), mark}};
    const PixelPoint move = ClearingMove(ctx, st, markRun, st.drawn, {{-1, 0}}, h1).value_or(PixelPoint{});
    DrawCaption(ctx, st, s1, markRun[0].x + move.x, markRun[0].y, mark);

    const std::string title = s.edoEra ? "天文成象" : "星座早見盤";
    const int s2 = CaptionSize(st, s.edoEra ? 40 : 30), h2 = CaptionHeight(st, s2);
    const int x2 = RoundToInt32(ctx.centerX - R / 3);
    DrawCaption(ctx, st, s2, x2, CenteredY(ctx, CharacterCount(title), h2), title);

    const std::string maker1 = kMakerHall, maker2 = kMakerTeam;
    const int s3 = CaptionSize(st, 12), h3 = CaptionHeight(st, s3);
    const int x3 = x2 - RoundToInt32(1.1 * h2);
    DrawCaption(ctx, st, s3, x3, CenteredY(ctx, CharacterCount(maker1), h3), maker1);
    const int x4 = x3 - RoundToInt32(1.1 * h3);
    DrawCaption(ctx, st, s3, x4, CenteredY(ctx, CharacterCount(maker2), h3), maker2);
}

} // namespace sn
