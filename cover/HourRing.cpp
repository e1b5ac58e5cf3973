#include "cover/HourRing.h"

#include "core/Numeric.h"
#include "core/RotatedText.h"
#include "cover/CoverText.h"
#include "cover/KeepOut.h"
#include "disc/DiscGeometry.h"
#include "disc/LabelPlacer.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

namespace sn {

namespace {

constexpr int kHourLabelPoints = 10;
constexpr int kMinuteLabelPoints = 6;
constexpr int kMinutesPerStep = 10;
constexpr int kStepsPerHour = 6;
constexpr double kReferenceMeridian = 135.0; // Japan Standard Time is the time of 135 deg E

const char* const kKanjiHours[24] = {"零時",   "一時",   "二時",   "三時",     "四時",     "五時",
                                     "六時",   "七時",   "八時",   "九時",     "十時",     "十一時",
                                     "十二時", "十三時", "十四時", "十五時",   "十六時",   "十七時",
                                     "十八時", "十九時", "二十時", "二十一時", "二十二時", "二十三時"};

// The tens character of a kanji minute label, nearer the centre than its "十";
// 10 minutes is "十" alone.
const char* KanjiTens(int minutes)
{
    switch (minutes) {
    case 20: return "二";
    case 30: return "三";
    case 40: return "四";
    case 50: return "五";
    default: return "";
    }
}

// One step of the ring (a tick and its labels), laid out before it is drawn so that
// a part the window or a letter would cross can be left out.
struct Step {
    struct Label {
        int size, x, y;
        std::string text;
        int minutes; // 0 for an hour label
        std::vector<InkGlyph> ink;
        bool shown = true;
    };
    const RenderContext& ctx;
    double theta;
    int escapement;
    std::vector<Label> labels;
    std::vector<std::pair<double, double>> radials; // from r1 to r2

    // Anchor at radius r, moved by `shift` along the ring towards growing theta so
    // that the label centres on its tick.
    void AddLabel(int size, double r, double shift, const std::string& text, int minutes, const std::string& face)
    {
        const double x = ctx.centerX - r * std::cos(theta) - shift * std::cos(theta + kPi / 2);
        const double y = ctx.centerY - r * std::sin(theta) - shift * std::sin(theta + kPi / 2);
        const int ax = RoundToInt32(x), ay = RoundToInt32(y);
        labels.push_back({size, ax, ay, text, minutes, RotatedTextInk(ctx, {size, face, escapement}, {ax, ay}, text)});
    }

    PagePoint At(double r) const
    {
        return {static_cast<double>(RoundToInt32(ctx.centerX - r * std::cos(theta))),
                static_cast<double>(RoundToInt32(ctx.centerY - r * std::sin(theta)))};
    }

    // Draws every part of the step that keeps clear of its keep-out (all of them
    // without): ticks of `keepOut`, labels of `labelKeepOut`; labels the thinning
    // leaves out are not drawn.
    void Draw(RenderContext& target, const std::string& face, const KeepOut* keepOut, const KeepOut* labelKeepOut,
              std::vector<InkGlyph>& drawn) const
    {
        for (const Label& l : labels) {
            if (!l.shown)
                continue;
            const TextStyle style{l.size, face, escapement};
            if (labelKeepOut &&
                std::any_of(l.ink.begin(), l.ink.end(), [&](const InkGlyph& g) { return labelKeepOut->Hits(g); }))
                continue;
            DrawRotatedText(target, style, {l.x, l.y}, l.text);
            drawn.insert(drawn.end(), l.ink.begin(), l.ink.end());
        }
        for (const auto& [r1, r2] : radials) {
            const PagePoint a = At(r1), b = At(r2);
            if (keepOut && keepOut->Hits(a, b))
                continue;
            target.surface->Line(a.x, a.y, b.x, b.y);
        }
    }
};

// How many minute labels the ring can carry: all, only the half hours, or none,
// whichever is the first to keep every label of the ring `clearance` from its
// neighbours (the ring's steps are alike but for the pixel rounding, so one
// choice holds all round).
enum Thinning { kAllMinutes, kHalfHours, kNoMinutes };

bool Shows(Thinning t, int minutes) { return minutes == 0 || t == kAllMinutes || (t == kHalfHours && minutes == 30); }

Thinning RingThinning(const std::vector<Step>& steps, double clearance)
{
    constexpr std::size_t kNeighbourSteps = 2; // a label can only meet labels this many steps away
    for (const Thinning t : {kAllMinutes, kHalfHours}) {
        bool clear = true;
        const std::size_t n = steps.size();
        for (std::size_t i = 0; i < n && clear; ++i)
            for (std::size_t d = 0; d <= kNeighbourSteps && clear; ++d) {
                const Step& a = steps[i];
                const Step& b = steps[(i + d) % n];
                for (std::size_t p = 0; p < a.labels.size() && clear; ++p)
                    for (std::size_t q = d == 0 ? p + 1 : 0; q < b.labels.size() && clear; ++q)
                        if (Shows(t, a.labels[p].minutes) && Shows(t, b.labels[q].minutes) &&
                            InkWithin(a.labels[p].ink, b.labels[q].ink, clearance))
                            clear = false;
            }
        if (clear)
            return t;
    }
    return kNoMinutes;
}

} // namespace

double HourRingAngle(bool isAllSky, int hr, int k, double longitudeShift)
{
    if (isAllSky)
        return (k * kPi / 12) / 6 + (hr * (-kPi)) / 12 - longitudeShift;
    return (k * kPi / 12) / 6 + (hr * kPi) / 12 + kPi + longitudeShift;
}

double HourRingTimeAngle(bool isAllSky, double hours, double longitude)
{
    const double L = (longitude - kReferenceMeridian) / 180 * kPi;
    return isAllSky ? -hours * kPi / 12 - L : hours * kPi / 12 + kPi + L;
}

std::vector<InkGlyph> DrawHourRing(const RenderSettings& s, RenderContext& ctx, const Places& places, bool isAllSky,
                                   int margin, const KeepOut* keepOut, const KeepOut* labelKeepOut)
{
    DrawingSurface& surf = *ctx.surface;
    surf.SetDrawWidth(OutlinePenWidth(ctx));
    const std::string face = s.TextFace();
    const bool kanji = s.edoEra && s.kanjiDateTime;

    // Cut circle: a black outline along which the sheet is cut.
    surf.SetDrawStyle(kSolid);
    surf.SetFillStyle(kFillTransparent);
    surf.SetForeColor(kBlack);
    surf.SetFillColor(s.coverColor);
    surf.Circle(ctx.centerX, ctx.centerY, ctx.discRadius);

    // Cover disc; a white one gets a black edge so that it can still be seen.
    surf.SetFillStyle(kFillSolid);
    surf.SetForeColor(s.coverColor == kWhite ? kBlack : s.coverColor);
    surf.SetFillColor(s.coverColor);
    surf.Circle(ctx.centerX, ctx.centerY, ctx.discRadius - margin);

    // The scale is black whatever the colours.
    surf.SetFillStyle(kFillTransparent);
    surf.SetForeColor(kBlack);

    const double longitude = PlaceOf(places, s).longitude;
    const double L = (longitude - kReferenceMeridian) / 180 * kPi;
    const int t = RoundedTwipsPerPixel(ctx);
    const int w6 = kMinuteLabelPoints * kTwipsPerPoint / t;
    const int w10 = kHourLabelPoints * kTwipsPerPoint / t;
    const double R = ctx.discRadius;
    const double m = margin;

    std::vector<Step> steps;
    for (int hr = 0; hr < 24; ++hr) {
        for (int k = 0; k < kStepsPerHour; ++k) {
            const double theta = HourRingAngle(isAllSky, hr, k, L);
            Step step{ctx, theta, RoundToInt32(10 * (270 - 180 * theta / kPi)), {}, {}};
            const int minutes = (isAllSky ? kStepsPerHour - k : k) * kMinutesPerStep;

            double tick;
            if (k == 0) {
                tick = m / 2;
                const double r = R - m / 2 - w10;
                if (kanji) {
                    const std::string text = kKanjiHours[hr];
                    step.AddLabel(kHourLabelPoints, r, w10 * CharacterCount(text) / 2.0, text, 0, face);
                } else {
                    step.AddLabel(kHourLabelPoints, r, w10, NumberText(static_cast<long long>(hr)) + "時", 0, face);
                }
            } else {
                tick = k == 3 ? m / 4 : m / 6;
                const double r = R - tick - w6;
                if (kanji) {
                    step.AddLabel(kMinuteLabelPoints, R - tick - 2 * w6, w6 / 2.0, KanjiTens(minutes), minutes, face);
                    step.AddLabel(kMinuteLabelPoints, r, w6 / 2.0, "十", minutes, face);
                } else {
                    step.AddLabel(kMinuteLabelPoints, r, w6, NumberText(static_cast<long long>(minutes)), minutes, face);
                }
            }
            if (k == 0)
                step.radials.emplace_back(R - m / 2 - w10, R - m); // inner part of the hour tick, below its label
            step.radials.emplace_back(R, R - tick);
            steps.push_back(std::move(step));
        }
    }
    const Thinning thinning = RingThinning(steps, LabelClearance(s, ctx));
    std::vector<InkGlyph> drawn;
    for (Step& step : steps) {
        for (Step::Label& l : step.labels)
            l.shown = Shows(thinning, l.minutes);
        step.Draw(ctx, face, keepOut, labelKeepOut, drawn);
    }
    return drawn;
}

} // namespace sn
