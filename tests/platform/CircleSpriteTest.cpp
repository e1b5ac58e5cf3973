// Small circles on raster pictures come from sprites: they stay within the variation
// the rasteriser itself gives one circle at different places on a picture.
#include "platform/PainterSurface.h"

#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include <gtest/gtest.h>

namespace sn {

namespace {

constexpr int kSide = 700;
const QColor kGround(20, 60, 140); // a disc colour: blending shows on every channel

// The largest channel difference between a's box at (ax, ay) and b's at (bx, by).
int MaxDifference(const QImage& a, int ax, int ay, const QImage& b, int bx, int by, int half)
{
    int worst = 0;
    for (int dy = -half; dy <= half; ++dy)
        for (int dx = -half; dx <= half; ++dx) {
            const QRgb p = a.pixel(ax + dx, ay + dy), q = b.pixel(bx + dx, by + dy);
            worst = std::max({worst, std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                              std::abs(qBlue(p) - qBlue(q))});
        }
    return worst;
}

} // namespace

TEST(CircleSprite, WithinTheRasterisersOwnVariationFromPlaceToPlace)
{
    // Whole-pixel centres spread over the picture, as star positions are.
    std::vector<QPoint> places;
    for (int i = 0; i < 24; ++i)
        places.emplace_back(40 + (i * 263) % 620, 40 + (i * 151) % 620);
    for (double r : {1.0, 2.0, 3.0, 5.0, 7.0, 14.0})
        for (int width : {1, 2, 3})
            for (bool filled : {false, true}) {
                const PenState s{Rgb(255, 255, 0), width, kSolid, filled ? kFillSolid : kFillTransparent,
                                 Rgb(255, 250, 200)};
                QImage direct(kSide, kSide, QImage::Format_RGB32), sprite(kSide, kSide, QImage::Format_RGB32);
                direct.fill(kGround);
                sprite.fill(kGround);
                QPainter pd(&direct), ps(&sprite);
                PreparePainter(pd);
                PreparePainter(ps);
                for (const QPoint& q : places) {
                    PaintCircleShape(pd, s, q.x(), q.y(), r, std::nullopt, std::nullopt, std::nullopt);
                    PaintCircle(ps, s, q.x(), q.y(), r, std::nullopt, std::nullopt, std::nullopt);
                }
                pd.end();
                ps.end();
                const int half = static_cast<int>(r) + width + 2;
                int ownVariation = 0, spriteDifference = 0;
                for (const QPoint& q : places) {
                    ownVariation = std::max(ownVariation, MaxDifference(direct, q.x(), q.y(), direct, places[0].x(),
                                                                        places[0].y(), half));
                    spriteDifference = std::max(spriteDifference,
                                                MaxDifference(sprite, q.x(), q.y(), direct, q.x(), q.y(), half));
                }
                // Fill and outline blended as one round their 8-bit sums once, not twice.
                constexpr int kBlendRounding = 2;
                EXPECT_LE(spriteDifference, ownVariation + kBlendRounding)
                    << "r " << r << " width " << width << (filled ? " filled" : " outline");
            }
}

TEST(CircleSprite, ArcsEllipsesAndFractionalCentresAreDrawnAsShapes)
{
    const PenState s{Rgb(255, 255, 0), 1, kSolid, kFillSolid, Rgb(200, 0, 0)};
    QImage a(64, 64, QImage::Format_RGB32), b(64, 64, QImage::Format_RGB32);
    a.fill(kGround);
    b.fill(kGround);
    {
        QPainter pa(&a), pb(&b);
        PreparePainter(pa);
        PreparePainter(pb);
        PaintCircle(pa, s, 20, 20, 6, std::nullopt, ArcAngles{0.5, 2.0}, std::nullopt);
        PaintCircleShape(pb, s, 20, 20, 6, std::nullopt, ArcAngles{0.5, 2.0}, std::nullopt);
        PaintCircle(pa, s, 40, 20, 6, std::nullopt, std::nullopt, 0.5);
        PaintCircleShape(pb, s, 40, 20, 6, std::nullopt, std::nullopt, 0.5);
        PaintCircle(pa, s, 20.5, 44, 6, std::nullopt, std::nullopt, std::nullopt);
        PaintCircleShape(pb, s, 20.5, 44, 6, std::nullopt, std::nullopt, std::nullopt);
    }
    EXPECT_EQ(a, b);
}

} // namespace sn
