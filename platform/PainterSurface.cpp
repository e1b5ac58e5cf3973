#include "platform/PainterSurface.h"

#include "core/Numeric.h"
#include "platform/FontFaces.h"
#include "platform/QtColor.h"

#include <QPainter>
#include <QGlyphRun>
#include <QPainterPath>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <compare>
#include <map>

namespace sn {

namespace {

// The dotted pen: 3 pixels on, 3 off.
const QList<qreal> kDotPattern = {3, 3};

// Odd widths sit on pixel centres, even ones on pixel edges (see the header).
double PixelOffset(int width) { return width % 2 == 1 ? 0.5 : 0.0; }

double Degrees(double radians) { return radians * 180.0 / kPi; }

QPen MakePen(const PenState& s, Color c)
{
    QPen pen(ToQColor(c));
    pen.setWidthF(s.drawWidth);
    if (s.drawStyle == kDot && s.drawWidth <= 1) {
        pen.setDashPattern(kDotPattern);
        pen.setCapStyle(Qt::FlatCap);
    } else {
        // A wide pen has round ends and joins, so dots and short dashes stay round.
        pen.setCapStyle(Qt::RoundCap);
        pen.setJoinStyle(Qt::RoundJoin);
    }
    return pen;
}

} // namespace

void PreparePainter(QPainter& p)
{
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setRenderHint(QPainter::TextAntialiasing, true);
    p.setBackgroundMode(Qt::TransparentMode);
}

namespace {

// Small whole circles at whole-pixel centres on a raster image: the stars, a
// thousand on a preview, most of them of a handful of sizes. Each shape of one size,
// pen and fill is rasterised once into a sprite and then blended in place. The
// rasteriser itself gives a circle slightly different edge pixels at different places
// on the picture (a 2-pixel ring of radius 2 covers its centre 42/255 at one place,
// 51/255 at another); a sprite stays within that. A picture of a higher pixel ratio
// (the preview's copy for a scale-2 screen) draws its circles at its own pixels.
constexpr double kLargestSpriteRadius = 32;
constexpr int kSpriteMargin = 2; // pixels round the pen's outer edge

struct SpriteKey {
    double r;
    int width;
    bool dotted;
    Color pen;
    bool filled;
    Color fill;
    auto operator<=>(const SpriteKey&) const = default;
};

bool IsWhole(double v) { return v == std::floor(v); }

bool SpriteApplies(const QPainter& p, const PenState& s, double x, double y, double r)
{
    if (r > kLargestSpriteRadius || !IsWhole(x) || !IsWhole(y) || !p.device() ||
        p.device()->devType() != QInternal::Image || p.device()->devicePixelRatio() != 1)
        return false;
    const QTransform& t = p.worldTransform();
    return t.type() <= QTransform::TxTranslate && IsWhole(t.dx()) && IsWhole(t.dy()) && s.drawWidth >= 1;
}

} // namespace

void PaintCircle(QPainter& p, const PenState& s, double x, double y, double r, std::optional<Color> c,
                 std::optional<ArcAngles> arc, std::optional<double> aspect)
{
    if (arc || aspect || !SpriteApplies(p, s, x, y, r)) {
        PaintCircleShape(p, s, x, y, r, c, arc, aspect);
        return;
    }
    thread_local std::map<SpriteKey, QImage> sprites; // painters on several threads draw at once
    const Color pen = c.value_or(s.foreColor);
    const bool filled = s.fillStyle == kFillSolid;
    const SpriteKey key{r, s.drawWidth, s.drawStyle == kDot && s.drawWidth <= 1, pen, filled,
                        filled ? s.fillColor : kBlack};
    const int centre = static_cast<int>(std::ceil(r + s.drawWidth)) + kSpriteMargin;
    auto it = sprites.find(key);
    if (it == sprites.end()) {
        QImage sprite(2 * centre + 1, 2 * centre + 1, QImage::Format_ARGB32_Premultiplied);
        sprite.fill(Qt::transparent);
        QPainter sp(&sprite);
        PreparePainter(sp);
        PaintCircleShape(sp, s, centre, centre, r, c, std::nullopt, std::nullopt);
        sp.end();
        it = sprites.emplace(key, std::move(sprite)).first;
    }
    p.drawImage(QPoint(static_cast<int>(x) - centre, static_cast<int>(y) - centre), it->second);
}

void PaintCircleShape(QPainter& p, const PenState& s, double x, double y, double r, std::optional<Color> c,
                      std::optional<ArcAngles> arc, std::optional<double> aspect)
{
    double rx = r, ry = r;
    if (aspect) {
        if (*aspect < 1)
            ry = r * *aspect;
        else
            rx = r / *aspect;
    }
    const double off = PixelOffset(s.drawWidth);
    const QRectF box(x + off - rx, y + off - ry, 2 * rx, 2 * ry);
    p.setPen(MakePen(s, c.value_or(s.foreColor)));

    if (!arc) {
        p.setBrush(s.fillStyle == kFillSolid ? QBrush(ToQColor(s.fillColor)) : QBrush(Qt::NoBrush));
        p.drawEllipse(box);
        return;
    }
    // An open arc has no interior. Counter-clockwise from start to end, through 3
    // o'clock when end < start; equal angles make the whole ellipse. A path keeps
    // fractions of a degree (drawArc rounds to 1/16).
    double span = arc->end - arc->start;
    if (span <= 0)
        span += 2 * kPi;
    QPainterPath path;
    path.arcMoveTo(box, Degrees(arc->start));
    path.arcTo(box, Degrees(arc->start), Degrees(span));
    p.setBrush(Qt::NoBrush);
    p.drawPath(path);
}

namespace {
bool IsRasterImage(const QPainter& p) { return p.device() && p.device()->devType() == QInternal::Image; }
} // namespace

void PaintCircles(QPainter& p, const PenState& s, Color pen, const std::vector<CircleAt>& circles)
{
    if (IsRasterImage(p)) {
        for (const CircleAt& c : circles)
            PaintCircle(p, s, c.x, c.y, c.r, pen, std::nullopt, std::nullopt);
        return;
    }
    const double off = PixelOffset(s.drawWidth);
    const bool dotted = s.drawStyle == kDot && s.drawWidth <= 1;
    if (s.fillStyle == kFillSolid && s.fillColor == pen && !dotted) {
        // The fill and the outline's inner half are one colour: what shows is a disc
        // out to the outline's outer edge, r + width / 2, drawn as a round pen's line
        // of no length (a point that PDF readers draw as an exact circle; a short line
        // instead comes out off centre in some). A circle of no size draws nothing.
        std::map<double, std::vector<QPointF>> bySize;
        for (const CircleAt& c : circles)
            if (c.r > 0)
                bySize[c.r].push_back(QPointF(c.x + off, c.y + off));
        QPen point(ToQColor(pen));
        point.setCapStyle(Qt::RoundCap);
        p.setBrush(Qt::NoBrush);
        for (const auto& [r, centres] : bySize) {
            point.setWidthF(2 * r + s.drawWidth);
            p.setPen(point);
            for (const QPointF& at : centres)
                p.drawLine(at, at);
        }
        return;
    }
    // Outlines, and fills that cover the outlines before them, one at a time in their
    // order with the pen and brush set once: a circle drawn twice (the disc's outline
    // and the date ring's inner circle) darkens its antialiased edge as it always did.
    p.setPen(MakePen(s, pen));
    p.setBrush(s.fillStyle == kFillSolid ? QBrush(ToQColor(s.fillColor)) : QBrush(Qt::NoBrush));
    for (const CircleAt& c : circles)
        p.drawEllipse(QRectF(c.x + off - c.r, c.y + off - c.r, 2 * c.r, 2 * c.r));
}

void PaintLine(QPainter& p, const PenState& s, double x1, double y1, double x2, double y2, std::optional<Color> c)
{
    const double off = PixelOffset(s.drawWidth);
    p.setPen(MakePen(s, c.value_or(s.foreColor)));
    p.drawLine(QPointF(x1 + off, y1 + off), QPointF(x2 + off, y2 + off));
}

void PaintLines(QPainter& p, const PenState& s, Color c, const std::vector<LineAt>& lines)
{
    // One stroke each, as each was drawn alone: where lines meet or cross, the
    // antialiased edges blend as before on raster and on PDF pages alike.
    const double off = PixelOffset(s.drawWidth);
    p.setPen(MakePen(s, c));
    for (const LineAt& l : lines)
        p.drawLine(QPointF(l.x1 + off, l.y1 + off), QPointF(l.x2 + off, l.y2 + off));
}

void PaintFilledBox(QPainter& p, const PenState& s, double x1, double y1, double dx, double dy, Color c)
{
    // Outline and interior share the colour, so the box is one fill out to the outer
    // edge of its outline: crisp corners, no seam between stroke and fill.
    const double off = PixelOffset(s.drawWidth);
    const double half = s.drawWidth / 2.0;
    const QRectF box = QRectF(x1 + off, y1 + off, dx, dy).normalized().adjusted(-half, -half, half, half);
    p.fillRect(box, ToQColor(c));
}

void PaintPSet(QPainter& p, const PenState& s, double x, double y, std::optional<Color> c)
{
    PaintDots(p, c.value_or(s.foreColor), s.drawWidth, {{x, y}});
}

namespace {

// The union of squares of side `side` pixels whose top-left corners are the whole
// pixels `corners`, as rectangles: along each row the runs of touching or overlapping
// squares, and down the page a run exactly as wide as a rectangle it touches or
// overlaps extends that rectangle. Rows are bucketed, not the whole set sorted.
QList<QRectF> MergedSquares(const std::vector<std::array<std::int64_t, 2>>& corners, std::int64_t side)
{
    // Taller than any page's pixels (A0 at 1200 dpi is 56 000): a table of rows that
    // long is not made, the squares go as they are.
    constexpr std::int64_t kMostRows = 1 << 17;
    std::int64_t top = corners.front()[1], bottom = top;
    for (const auto& c : corners) {
        top = std::min(top, c[1]);
        bottom = std::max(bottom, c[1]);
    }
    if (bottom - top >= kMostRows) {
        QList<QRectF> squares;
        for (const auto& [x, y] : corners)
            squares.append(QRectF(static_cast<double>(x), static_cast<double>(y), static_cast<double>(side),
                                  static_cast<double>(side)));
        return squares;
    }
    const auto rows = static_cast<std::size_t>(bottom - top + 1);
    std::vector<std::size_t> start(rows + 1, 0);
    for (const auto& c : corners)
        ++start[static_cast<std::size_t>(c[1] - top) + 1];
    for (std::size_t r = 0; r < rows; ++r)
        start[r + 1] += start[r];
    std::vector<std::int64_t> xs(corners.size());
    std::vector<std::size_t> fill(start.begin(), start.end() - 1);
    for (const auto& c : corners)
        xs[fill[static_cast<std::size_t>(c[1] - top)]++] = c[0];

    struct Run {
        std::int64_t left, right;
        qsizetype rect;
    };
    // The runs of the rows above that a run of this row may still reach, nearest first.
    std::vector<std::vector<Run>> above(static_cast<std::size_t>(side));
    std::vector<std::size_t> at(static_cast<std::size_t>(side));
    QList<QRectF> merged;
    std::vector<Run> runs;
    for (std::size_t r = 0; r < rows; ++r) {
        const std::int64_t y = top + static_cast<std::int64_t>(r);
        runs.clear();
        const auto first = xs.begin() + static_cast<std::ptrdiff_t>(start[r]);
        const auto last = xs.begin() + static_cast<std::ptrdiff_t>(start[r + 1]);
        std::sort(first, last);
        for (auto x = first; x != last;) {
            Run run{*x, *x + side, -1};
            for (++x; x != last && *x <= run.right; ++x)
                run.right = std::max(run.right, *x + side);
            runs.push_back(run);
        }
        std::fill(at.begin(), at.end(), 0);
        for (Run& run : runs) {
            for (std::size_t k = 0; k < above.size() && run.rect < 0; ++k) {
                const std::vector<Run>& row = above[k];
                std::size_t& i = at[k];
                while (i < row.size() && row[i].left < run.left)
                    ++i;
                if (i < row.size() && row[i].left == run.left && row[i].right == run.right) {
                    QRectF& rect = merged[row[i].rect];
                    if (static_cast<double>(y) <= rect.bottom()) {
                        rect.setBottom(static_cast<double>(y + side));
                        run.rect = row[i].rect;
                    }
                }
            }
            if (run.rect < 0) {
                run.rect = merged.size();
                merged.append(QRectF(static_cast<double>(run.left), static_cast<double>(y),
                                     static_cast<double>(run.right - run.left), static_cast<double>(side)));
            }
        }
        // Row y's runs become the nearest row above; the farthest falls out of reach.
        std::rotate(above.rbegin(), above.rbegin() + 1, above.rend());
        above.front().swap(runs);
    }
    return merged;
}

} // namespace

QList<QRectF> DotSquares(int width, const std::vector<Dot>& dots, bool merged)
{
    const double off = PixelOffset(width);
    const double w = width < 1 ? 1 : width;
    QList<QRectF> rects;
    if (!merged) {
        rects.reserve(static_cast<qsizetype>(dots.size()));
        for (const auto& d : dots)
            rects.append(QRectF(d.x + off - w / 2, d.y + off - w / 2, w, w));
        return rects;
    }
    // Squares on whole pixels are merged; the odd one off the grid is kept.
    constexpr double kLargestGridCoordinate = 1 << 24; // beyond any page
    std::vector<std::array<std::int64_t, 2>> corners;
    corners.reserve(dots.size());
    for (const auto& d : dots) {
        const double x = d.x + off - w / 2, y = d.y + off - w / 2;
        if (IsWhole(x) && IsWhole(y) && std::fabs(x) <= kLargestGridCoordinate && std::fabs(y) <= kLargestGridCoordinate)
            corners.push_back({static_cast<std::int64_t>(x), static_cast<std::int64_t>(y)});
        else
            rects.append(QRectF(x, y, w, w));
    }
    if (!corners.empty())
        rects += MergedSquares(corners, static_cast<std::int64_t>(w));
    return rects;
}

void PaintSquares(QPainter& p, Color c, const QList<QRectF>& squares)
{
    // One call: a PDF gets one fill of many rectangles instead of a path per dot.
    p.setPen(Qt::NoPen);
    p.setBrush(ToQColor(c));
    p.drawRects(squares.constData(), static_cast<int>(squares.size()));
}

void PaintDots(QPainter& p, Color c, int width, const std::vector<Dot>& dots)
{
    if (width <= kLargestSquareDot) {
        PaintSquares(p, c, DotSquares(width, dots, !IsRasterImage(p)));
        return;
    }
    const double off = PixelOffset(width);
    const double w = width;
    p.setPen(Qt::NoPen);
    p.setBrush(ToQColor(c));
    QPainterPath path;
    for (const auto& d : dots)
        path.addEllipse(QPointF(d.x + off, d.y + off), w / 2, w / 2);
    p.drawPath(path);
}

void PaintText(QPainter& p, const PenState& s, const TextRun& run)
{
    if (run.text.empty() || run.height <= 0)
        return;
    const LoadedFace* face = LoadedFaceFor(run.faceName);
    if (!face)
        return;
    // The glyphs and pen positions GlyphInk measures, drawn as glyph runs: no shaping
    // or font matching on the way, and ink and drawing cannot part.
    struct Piece {
        const LoadedFace* face;
        QList<quint32> indexes;
        QList<QPointF> positions;
    };
    std::vector<Piece> pieces;
    for (const auto& [g, pen] : PlacedGlyphs(run, *face)) {
        if (pieces.empty() || pieces.back().face != g->face)
            pieces.push_back({g->face, {}, {}});
        pieces.back().indexes.append(g->index);
        pieces.back().positions.append(QPointF(pen, face->ascent));
    }
    const RunPlacement at = PlacementOf(run, *face);
    p.save();
    p.translate(run.x, run.y);
    p.rotate(-run.escapement / 10.0);
    p.scale(at.kx, at.ky);
    p.setPen(ToQColor(s.foreColor));
    for (Piece& piece : pieces) {
        QGlyphRun glyphs;
        glyphs.setRawFont(RawFontOf(*piece.face));
        glyphs.setGlyphIndexes(piece.indexes);
        glyphs.setPositions(piece.positions);
        p.drawGlyphRun(QPointF(0, 0), glyphs);
    }
    p.restore();
}

void PainterSurface::FlushPending()
{
    switch (run_) {
    case Run::None:
        return;
    case Run::Dots: {
        const std::size_t n = dots_.size();
        // A vector page's squares are merged where the page is painted (PaintDots): a
        // PDF page on a thread of its own, beside the drawing of the next sheet.
        PaintRun([c = runColour_, w = runState_.drawWidth, dots = std::move(dots_)](
                     QPainter& p) { PaintDots(p, c, w, dots); },
                 n);
        break;
    }
    case Run::Circles: {
        const std::size_t n = circles_.size();
        PaintRun([s = runState_, c = runColour_, circles = std::move(circles_)](
                     QPainter& p) { PaintCircles(p, s, c, circles); },
                 n);
        break;
    }
    case Run::Lines: {
        const std::size_t n = lines_.size();
        PaintRun([s = runState_, c = runColour_, lines = std::move(lines_)](
                     QPainter& p) { PaintLines(p, s, c, lines); },
                 n);
        break;
    }
    }
    DiscardPending();
}

void PainterSurface::DiscardPending()
{
    run_ = Run::None;
    dots_.clear();
    circles_.clear();
    lines_.clear();
}

void PainterSurface::NoteState(Color pen)
{
    Note(pen);
    if (FillStyle() == kFillSolid)
        Note(FillColor());
}

void PainterSurface::Continue(Run kind, const PenState& state, Color colour)
{
    // Dots keep only their colour and width.
    const bool same = kind == Run::Dots ? runState_.drawWidth == state.drawWidth : runState_ == state;
    if (run_ == kind && same && runColour_ == colour)
        return;
    FlushPending();
    run_ = kind;
    runState_ = state;
    runColour_ = colour;
}

void PainterSurface::Circle(double x, double y, double r, std::optional<Color> c, std::optional<ArcAngles> arc,
                            std::optional<double> aspect)
{
    NoteState(c.value_or(ForeColor()));
    if (!arc && !aspect) {
        Continue(Run::Circles, Shown(), c.value_or(ForeColor()));
        circles_.push_back({x, y, r});
        return;
    }
    FlushPending();
    Paint([s = Shown(), x, y, r, c, arc, aspect](QPainter& p) { PaintCircle(p, s, x, y, r, c, arc, aspect); });
}

void PainterSurface::Line(double x1, double y1, double x2, double y2, std::optional<Color> c)
{
    Note(c.value_or(ForeColor()));
    Continue(Run::Lines, Shown(), c.value_or(ForeColor()));
    lines_.push_back({x1, y1, x2, y2});
}

void PainterSurface::FilledBox(double x1, double y1, double dx, double dy, Color c)
{
    Note(c);
    FlushPending();
    Paint([s = Shown(), x1, y1, dx, dy, c](QPainter& p) { PaintFilledBox(p, s, x1, y1, dx, dy, c); });
}

void PainterSurface::PSet(double x, double y, std::optional<Color> c)
{
    Note(c.value_or(ForeColor()));
    Continue(Run::Dots, Shown(), c.value_or(ForeColor()));
    dots_.push_back({x, y});
}

std::vector<InkGlyph> PainterSurface::TextInk(const TextRun& run) const { return GlyphInk(run); }
std::vector<InkGlyph> PainterSurface::TextInkBoxes(const TextRun& run) const { return GlyphBoxes(run); }

void PainterSurface::TextOut(const TextRun& run)
{
    if (run.text.empty())
        return;
    Note(ForeColor());
    FlushPending();
    PaintTextRun([s = Shown(), run](QPainter& p) { PaintText(p, s, run); }, run);
}

void PainterSurface::SetCutOut(double cx, double cy, double r, const std::vector<Dot>& hole)
{
    FlushPending();
    QPainterPath sheet;
    sheet.addEllipse(QPointF(cx, cy), r, r);
    QPolygonF opening;
    for (const Dot& d : hole)
        opening << QPointF(d.x, d.y);
    QPainterPath cut;
    cut.addPolygon(opening);
    cut.closeSubpath();
    PaintClip([path = sheet.subtracted(cut)](QPainter& p) { p.setClipPath(path); });
}

void PainterSurface::ClearCutOut()
{
    FlushPending();
    PaintClip([](QPainter& p) { p.setClipping(false); });
}

} // namespace sn
