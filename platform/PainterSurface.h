// The drawing operations of the old picture box and printer, realised with QPainter.
// Every operation becomes one painting step that a subclass either runs at once (the
// preview picture) or keeps until its document is complete (printer pages and files).
//
// Units: device pixels of the target, origin top-left, y down; pen widths in pixels.
// Antialiasing is on (smooth circles and text on the preview and on paper); to keep
// axis-aligned lines crisp, odd pen widths are drawn on pixel centres (+0.5) and even
// ones on pixel edges, so a 1-pixel line covers exactly one row of pixels.
#pragma once

#include "core/DrawingSurface.h"

#include <QList>
#include <QRectF>

#include <functional>
#include <vector>

class QPainter;

namespace sn {

// The drawing state a step was issued with.
using PenState = DrawingState;

using PaintStep = std::function<void(QPainter&)>;

struct Dot {
    double x, y;
};

// A whole circle of a run drawn with one state (PaintCircles).
struct CircleAt {
    double x, y, r;
};
struct LineAt {
    double x1, y1, x2, y2;
};

class PainterSurface : public DrawingSurface {
public:
    void Circle(double x, double y, double r, std::optional<Color> c = std::nullopt,
                std::optional<ArcAngles> arc = std::nullopt, std::optional<double> aspect = std::nullopt) override;
    void Line(double x1, double y1, double x2, double y2, std::optional<Color> c = std::nullopt) override;
    void FilledBox(double x1, double y1, double dx, double dy, Color c) override;
    void PSet(double x, double y, std::optional<Color> c = std::nullopt) override;
    void TextOut(const TextRun& run) override;
    std::vector<InkGlyph> TextInk(const TextRun& run) const override;
    std::vector<InkGlyph> TextInkBoxes(const TextRun& run) const override;

    // From now until ClearCutOut, paint only inside the circle of radius r about
    // (cx, cy) and outside the polygon `hole`: a sheet as cut out of its paper.
    void SetCutOut(double cx, double cy, double r, const std::vector<Dot>& hole);
    void ClearCutOut();

protected:
    // Runs or keeps one step.
    virtual void Paint(PaintStep step) = 0;
    // The same, for the step of a run of `operations` dots, circles or lines.
    virtual void PaintRun(PaintStep step, std::size_t operations)
    {
        (void)operations;
        Paint(std::move(step));
    }
    // The same, for the step that draws `run`.
    virtual void PaintTextRun(PaintStep step, const TextRun& run)
    {
        (void)run;
        Paint(std::move(step));
    }
    // The same, for a step that sets or clears the cut-out's clip.
    virtual void PaintClip(PaintStep step) { Paint(std::move(step)); }
    // Operations of one kind and one drawing state issued one after another are painted
    // as one step: dots of one colour and width (the Milky Way alone sets a quarter of a
    // million on the four sheets of a 600 dpi print), whole circles (the stars, a
    // thousand a disc) and lines (ticks, figures). Every other operation paints what is
    // pending first; subclasses do the same before they hand out, clear or end what
    // was drawn.
    void FlushPending();
    void DiscardPending();
    // Whether every colour drawn with since ForgetSheetColours is a grey: antialiased
    // edges of greys on white paper are greys too, so such a sheet's raster is grey.
    bool SheetIsGrey() const { return sheetIsGrey_; }
    void ForgetSheetColours() { sheetIsGrey_ = true; }

private:
    enum class Run { None, Dots, Circles, Lines };
    void Note(Color c) { sheetIsGrey_ = sheetIsGrey_ && RedOf(c) == GreenOf(c) && GreenOf(c) == BlueOf(c); }
    // The colours an operation in the present state draws with: `pen` and the fill.
    void NoteState(Color pen);
    bool sheetIsGrey_ = true;
    // Ends the pending run unless it is of `kind` and drawn with `state` in `colour`.
    void Continue(Run kind, const PenState& state, Color colour);
    Run run_ = Run::None;
    PenState runState_;
    Color runColour_ = kBlack;
    std::vector<Dot> dots_;
    std::vector<CircleAt> circles_;
    std::vector<LineAt> lines_;
};

// Render hints every painter of a surface gets.
void PreparePainter(QPainter& p);

// The steps themselves, usable on any painter.
void PaintCircle(QPainter& p, const PenState& s, double x, double y, double r, std::optional<Color> c,
                 std::optional<ArcAngles> arc, std::optional<double> aspect);
// PaintCircle always rasterising the shape itself; PaintCircle blends small whole
// circles at whole pixels on raster images from a sprite made with this.
void PaintCircleShape(QPainter& p, const PenState& s, double x, double y, double r, std::optional<Color> c,
                      std::optional<ArcAngles> arc, std::optional<double> aspect);
// Whole circles of one state and outline colour `pen`. A raster image gets each as
// PaintCircle draws it. A vector page (PDF, SVG, printer) gets a circle filled in its
// outline's colour as a round pen point reaching the outline's outer edge (an exact
// circle of a few numbers, no path built), the points a size at a time (overlaps of
// one colour cover alike in any order); other circles one by one. The pen and brush
// are set once.
void PaintCircles(QPainter& p, const PenState& s, Color pen, const std::vector<CircleAt>& circles);
void PaintLine(QPainter& p, const PenState& s, double x1, double y1, double x2, double y2, std::optional<Color> c);
// Lines of one state and colour: one pen; on a vector page one path.
void PaintLines(QPainter& p, const PenState& s, Color c, const std::vector<LineAt>& lines);
void PaintFilledBox(QPainter& p, const PenState& s, double x1, double y1, double dx, double dy, Color c);
void PaintPSet(QPainter& p, const PenState& s, double x, double y, std::optional<Color> c);
// Dots of `width` pixels: squares up to 2 pixels (what a dot that small is on a pixel
// grid), round above.
void PaintDots(QPainter& p, Color c, int width, const std::vector<Dot>& dots);
// Dots up to this wide are squares.
inline constexpr int kLargestSquareDot = 2;
// The squares of such dots, each alone or, for a page that keeps the numbers (PDF,
// SVG, printer), their union in as few rectangles as rows allow (the Milky Way's
// 246 000 squares of a 600 dpi kit cost Qt's PDF writer some 2 700 instructions each
// in numbers and deflate): one colour's fill covers alike however its union is cut.
QList<QRectF> DotSquares(int width, const std::vector<Dot>& dots, bool merged);
void PaintSquares(QPainter& p, Color c, const QList<QRectF>& squares);
void PaintText(QPainter& p, const PenState& s, const TextRun& run);

} // namespace sn
