// The lines a child cuts: the pen and the dashes at every resolution, and the all-sky
// window's cut that leaves the strip and the pad round the pivot.
#include "cover/CutLines.h"

#include "CoverFixture.h"
#include "core/Numeric.h"
#include "cover/HorizonWindow.h"

#include <gtest/gtest.h>

namespace sn::test {

TEST(CutLines, PenIsAtLeastAQuarterMillimetreAtEveryResolution)
{
    for (const double dpi : {50.0, 100.0, 300.0, 600.0, 1200.0, 2400.0}) {
        const double pxPerMm = dpi / 25.4;
        const int w = CutPenWidth(pxPerMm);
        EXPECT_GE(w / pxPerMm, 0.25) << dpi;
        EXPECT_LE(w / pxPerMm, kCutLineMm + 1 / pxPerMm) << dpi;
    }
}

// Dashes of 2.5 mm with 1.2 mm of white, as they show with the pen's round ends,
// all along a closed circle and never beyond it.
TEST(CutLines, CircleIsDashedAllRound)
{
    Bench b(2.4);
    const double k = 56.7 / 2.4, r = 80 * k;
    const std::vector<PagePoint> circle = CirclePath({3000, 3000}, r, k);
    for (const PagePoint& p : circle)
        EXPECT_NEAR(std::hypot(p.x - 3000, p.y - 3000), r, 1e-6);
    DrawCutLine(b.ctx, circle, kBlack);
    const std::vector<LineOp> pieces = Segments(*b.surface);
    ASSERT_FALSE(pieces.empty());
    double inked = 0;
    for (const LineOp& l : pieces) {
        EXPECT_EQ(l.width, CutPenWidth(k));
        inked += std::hypot(l.x2 - l.x1, l.y2 - l.y1);
    }
    const double drawn = (kCutDashMm * k - CutPenWidth(k)) / ((kCutDashMm + kCutGapMm) * k);
    EXPECT_NEAR(inked / (2 * kPi * r), drawn, 0.01);
}

TEST(CutLines, AllSkyWindowKeepsTheStripAndThePad)
{
    for (const double lat : {24.3, 35.7, 45.4}) {
        SCOPED_TRACE(lat);
        Bench b(2.4);
        const double k = 56.7 / 2.4;
        const std::vector<PagePoint> outline = WindowOpening(b.ctx, true, lat * kPi / 180);
        const PagePoint pivot{static_cast<double>(b.ctx.centerX), static_cast<double>(b.ctx.centerY)};
        const std::vector<PagePoint> cut = BridgedWindow(outline, pivot, k);
        ASSERT_GT(cut.size(), outline.size());
        // The pivot and the pin's pad stay on the paper; the strip joins them to the
        // north edge; the rest of the window is cut away.
        EXPECT_FALSE(InsidePath(cut, pivot));
        EXPECT_NEAR(DistanceToPath(cut, pivot), kPadRadiusMm * k, 0.05 * k);
        const double northX = outline[180].x;
        for (double x = northX + 0.5 * k; x < pivot.x - kPadRadiusMm * k; x += k) {
            EXPECT_FALSE(InsidePath(cut, {x, pivot.y}));
            EXPECT_NEAR(DistanceToPath(cut, {x, pivot.y}), kBridgeWidthMm / 2 * k, 0.05 * k);
        }
        EXPECT_TRUE(InsidePath(cut, {pivot.x + (kPadRadiusMm + 1) * k, pivot.y}));
        EXPECT_TRUE(InsidePath(cut, {pivot.x, pivot.y - (kPadRadiusMm + 1) * k}));
        const std::optional<MouthBox> mouth = BridgeMouth(outline, pivot, k);
        ASSERT_TRUE(mouth);
        EXPECT_NEAR(mouth->bottom - mouth->top, kBridgeWidthMm * k, 1e-9);
        EXPECT_LE(mouth->left, northX);
    }
}

} // namespace sn::test
