// What every layer draws on: the preview picture or a printer page.
//
// Coordinates are device pixels of the surface, origin top-left, x right, y down.
// The drawing state (pen colour, width and style, fill) lives in the surface and is
// shared by the layers of one render: a layer sets what it changes and inherits the
// rest, and the printed result depends on that inheritance.
#pragma once

#include "core/Color.h"

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace sn {

enum DrawStyleValue : int { kSolid = 0, kDot = 2 };
enum FillStyleValue : int { kFillSolid = 0, kFillTransparent = 1 };

// An arc of Circle: angles in radians, counter-clockwise as seen on the page from
// 3 o'clock; the arc runs counter-clockwise from start to end.
struct ArcAngles {
    double start = 0;
    double end = 0;
};

// One string for the device's text output, already sized by DrawRotatedText.
struct TextRun {
    double x = 0, y = 0;  // top-left of the cell before rotation, device pixels
    int size = 0;         // nominal size in points (kept for traces)
    int height = 0;       // cell height (ascent + descent) in pixels
    int width = 0;        // average character width in pixels
    int escapement = 0;   // tenths of a degree, counter-clockwise on the page
    std::string faceName; // as the layers name it, e.g. "ＭＳ ゴシック"
    std::string text;     // UTF-8
};

// Where one glyph of a text run puts ink on the page, device pixels: its box, corners
// in order (turned with the run), and its outline as closed contours whose even-odd
// fill is the ink. The box decides quickly that two marks are apart; where boxes
// meet, only the outlines tell whether the ink does (the ring's " 12時" and the
// window's "南" at 35 deg N: boxes overlap by 2 px, the outlines stay 3 px apart).
struct InkCorner {
    double x = 0, y = 0;
};
using InkBox = std::array<InkCorner, 4>;
struct InkGlyph {
    InkBox box;
    std::vector<std::vector<InkCorner>> contours;
};

// Each character's whole cell as TextOut would lay it out (a half-width character
// advances w, any other 2w; blanks have none): it holds the glyph's ink, so a
// decision made on it never lets two texts touch, though it may part texts whose
// ink is apart.
std::vector<InkGlyph> TextCellBoxes(const TextRun& run);

// The drawing state a surface holds: what an operation draws with unless it says.
struct DrawingState {
    Color foreColor = kBlack;
    int drawWidth = 1;
    int drawStyle = kSolid;
    int fillStyle = kFillTransparent;
    Color fillColor = kBlack;
    bool operator==(const DrawingState&) const = default;
};

class DrawingSurface {
public:
    virtual ~DrawingSurface() = default;

    // State. Every read notes the fields read before they were set since StartFrom:
    // those alone carry over from the state a part of a document started in.
    Color ForeColor() const { return Read(kForeColorField, state_.foreColor); }
    void SetForeColor(Color c) { Wrote(kForeColorField).foreColor = c; }
    int DrawWidth() const { return Read(kDrawWidthField, state_.drawWidth); }
    void SetDrawWidth(int w) { Wrote(kDrawWidthField).drawWidth = w < 1 ? 1 : w; }
    int DrawStyle() const { return Read(kDrawStyleField, state_.drawStyle); }
    void SetDrawStyle(int s) { Wrote(kDrawStyleField).drawStyle = s; }
    int FillStyle() const { return Read(kFillStyleField, state_.fillStyle); }
    void SetFillStyle(int s) { Wrote(kFillStyleField).fillStyle = s; }
    Color FillColor() const { return Read(kFillColorField, state_.fillColor); }
    void SetFillColor(Color c) { Wrote(kFillColorField).fillColor = c; }
    // The whole state, read or set at once (each field noted as above).
    DrawingState State() const { return {ForeColor(), DrawWidth(), DrawStyle(), FillStyle(), FillColor()}; }
    // The state as an operation shows it: no fill colour without a fill (black then),
    // so that one left over from before neither splits a run of operations nor
    // carries into a later part.
    DrawingState Shown() const
    {
        const int fill = FillStyle();
        return {ForeColor(), DrawWidth(), DrawStyle(), fill, fill == kFillSolid ? FillColor() : kBlack};
    }
    void SetState(const DrawingState& s);

    // A dotted pen wider than one pixel draws solid.
    bool PenIsDotted() const { return DrawStyle() == kDot && DrawWidth() <= 1; }

    // Operations. A missing colour means ForeColor. Aspect = vertical / horizontal
    // radius; r is the larger semi-axis.
    virtual void Circle(double x, double y, double r, std::optional<Color> c = std::nullopt,
                        std::optional<ArcAngles> arc = std::nullopt,
                        std::optional<double> aspect = std::nullopt) = 0;
    virtual void Line(double x1, double y1, double x2, double y2,
                      std::optional<Color> c = std::nullopt) = 0;
    // The filled-box form of Line: corners (x1, y1) and (x1 + dx, y1 + dy), outlined
    // and filled in c whatever FillStyle says.
    virtual void FilledBox(double x1, double y1, double dx, double dy, Color c) = 0;
    // A dot of the pen width.
    virtual void PSet(double x, double y, std::optional<Color> c = std::nullopt) = 0;
    // Text in ForeColor, transparent background (the device-context text output).
    virtual void TextOut(const TextRun& run) = 0;
    // The ink TextOut(run) would put down, one entry per inked glyph, so that layers
    // can keep marks off text without knowing the faces. Surfaces that know the glyphs
    // measure them; the default is the cells (TextCellBoxes), each its own outline.
    virtual std::vector<InkGlyph> TextInk(const TextRun& run) const { return TextCellBoxes(run); }
    // TextInk's glyph boxes alone, their outlines left empty: what the label placer
    // judges by. Carrying every outline point to the page is most of a measure's cost.
    virtual std::vector<InkGlyph> TextInkBoxes(const TextRun& run) const
    {
        std::vector<InkGlyph> ink = TextInk(run);
        for (InkGlyph& g : ink)
            g.contours.clear();
        return ink;
    }

    // A label the sheet being drawn leaves out, for want of a clear place for it:
    // counted here for the program to report; the recording surface also logs it.
    virtual void LeaveOutLabel(const std::string& text) { labelsLeftOut_.push_back(text); }
    const std::vector<std::string>& LabelsLeftOut() const { return labelsLeftOut_; }

    // Preview: clear to the background. Printer: nothing.
    virtual void Cls() = 0;
    // Printer: finish and send the document; the next drawing begins a new one.
    virtual void EndDoc() = 0;
    // Printer: throw away an unfinished document instead of sending half a sheet.
    virtual void AbortDoc() {}
    // Printer: the name the next document goes out under (the print job's title).
    virtual void NameDocument(const std::string& /*name*/) {}

    virtual double TwipsPerPixelX() const = 0;
    virtual double TwipsPerPixelY() const = 0;

    // A later part of this surface's document, drawn meanwhile on another thread: a
    // surface of its own, in this one's state, whose sheets SpliceLaterPart puts in
    // their place. None (the default) where parts are drawn one after the other.
    virtual std::unique_ptr<DrawingSurface> ForkLaterPart() { return nullptr; }
    // The sheets of `part` (ForkLaterPart's, its last sheet ended) follow the sheets
    // ended here so far, its labels left out follow these, and this surface goes on
    // in the state the part ended in. Throws what the surface's end of a sheet throws.
    void SpliceLaterPart(DrawingSurface& part);
    // From another thread: the part's drawing is no longer wanted. A surface that can
    // stops at its next step by throwing; its sheets are never spliced.
    virtual void CallOff() {}

    // The state is `start` from now, and the reads of fields not yet set are noted
    // from here (a part begins so, in the state its surface was forked in).
    void StartFrom(const DrawingState& start);
    // Whether what was drawn since StartFrom is what would have been drawn started
    // from `other`: every field read before it was set holds the same value there.
    bool DrawsAlikeFrom(const DrawingState& other) const;

protected:
    // A part's sheets and what else of it this surface keeps, in their place.
    virtual void SpliceSheets(DrawingSurface& part) { (void)part; }

private:
    enum Field : unsigned {
        kForeColorField = 1,
        kDrawWidthField = 2,
        kDrawStyleField = 4,
        kFillStyleField = 8,
        kFillColorField = 16,
    };
    template <class T>
    const T& Read(Field f, const T& value) const
    {
        if (!(written_ & f))
            inherited_ |= f;
        return value;
    }
    DrawingState& Wrote(Field f)
    {
        written_ |= f;
        return state_;
    }
    // Before a render sets them: black pen, 1 pixel, solid, transparent fill.
    DrawingState state_;
    DrawingState start_;
    unsigned written_ = 0;
    mutable unsigned inherited_ = 0;
    std::vector<std::string> labelsLeftOut_;
};

} // namespace sn
