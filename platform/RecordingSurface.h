// A surface that draws nothing and logs every primitive with its resolved state, one
// line each. Tests check exact coordinates on it; `soranowa-render --format trace`
// writes it. Numbers are in the surface's own units as passed, reals with up to six
// decimals and trailing zeros dropped, colours #RRGGBB:
//   circle X Y R color=#RRGGBB width=W style=solid|dot fill=none|#RRGGBB [arc=START,END] [aspect=A]
//   line X1 Y1 X2 Y2 color=#RRGGBB width=W style=solid|dot
//   box X1 Y1 X2 Y2 color=#RRGGBB
//   pset X Y color=#RRGGBB width=W
//   text X Y size=S h=H w=W esc=E face="FACE" color=#RRGGBB "TEXT"
//   leftout "TEXT"      (a label the placer found no clear place for)
//   cls
//   enddoc
// The style is the one that shows: a dotted pen wider than one pixel is logged solid.
#pragma once

#include "core/DrawingSurface.h"

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace sn {

class RecordingSurface : public DrawingSurface {
public:
    explicit RecordingSurface(double twipsPerPixel = 15.0) : tpp_(twipsPerPixel) {}

    void Circle(double x, double y, double r, std::optional<Color> c = std::nullopt,
                std::optional<ArcAngles> arc = std::nullopt, std::optional<double> aspect = std::nullopt) override;
    void Line(double x1, double y1, double x2, double y2, std::optional<Color> c = std::nullopt) override;
    void FilledBox(double x1, double y1, double dx, double dy, Color c) override;
    void PSet(double x, double y, std::optional<Color> c = std::nullopt) override;
    void TextOut(const TextRun& run) override;
    // What a measure set with SetInkMeasure answers, else the cells. The surface knows
    // no faces itself; given the painters' measure (GlyphInk), a trace takes the same
    // decisions as the picture or the PDF of the same render.
    std::vector<InkGlyph> TextInk(const TextRun& run) const override;
    using InkMeasure = std::function<std::vector<InkGlyph>(const TextRun&)>;
    void SetInkMeasure(InkMeasure measure) { inkMeasure_ = std::move(measure); }
    void LeaveOutLabel(const std::string& text) override;
    void Cls() override;
    void EndDoc() override;
    void AbortDoc() override;

    double TwipsPerPixelX() const override { return tpp_; }
    double TwipsPerPixelY() const override { return tpp_; }

    // Whether a later part of the render may be drawn meanwhile, on a recording of its
    // own (with the same ink measure) whose lines are spliced in at its place: the
    // trace of what a PDF kit draws at once. Off unless set; a part is a plain
    // recording, whatever this one adds.
    void SetPartsAtOnce(bool atOnce) { partsAtOnce_ = atOnce; }
    std::unique_ptr<DrawingSurface> ForkLaterPart() override;

    const std::vector<std::string>& Lines() const { return lines_; }
    // Lines that start with `kind` ("circle", "line", ...).
    std::vector<std::string> LinesOf(const std::string& kind) const;
    std::string Text() const; // all lines joined by '\n', with a final '\n'
    void Clear() { lines_.clear(); }

protected:
    void SpliceSheets(DrawingSurface& part) override;

private:
    std::string Pen() const;
    double tpp_;
    std::vector<std::string> lines_;
    InkMeasure inkMeasure_;
    bool partsAtOnce_ = false;
};

// A real number as traces write it: up to six decimals, trailing zeros dropped.
std::string TraceNumber(double v);

} // namespace sn
