// What every layer draws on: the preview picture or a printer page.
//
// Coordinates are device pixels of the surface, origin top-left, x right, y down.
// The drawing state (pen colour, width and style, fill) lives in the surface and is
// shared by the layers of one render: a layer sets what it changes and inherits the
// rest, and the printed result depends on that inheritance.
#pragma once

#include "core/Color.h"

#include <array>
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

class DrawingSurface {
public:
    virtual ~DrawingSurface() = default;

    // State.
    Color ForeColor() const { return foreColor_; }
    void SetForeColor(Color c) { foreColor_ = c; }
    int DrawWidth() const { return drawWidth_; }
    void SetDrawWidth(int w) { drawWidth_ = w < 1 ? 1 : w; }
    int DrawStyle() const { return drawStyle_; }
    void SetDrawStyle(int s) { drawStyle_ = s; }
    int FillStyle() const { return fillStyle_; }
    void SetFillStyle(int s) { fillStyle_ = s; }
    Color FillColor() const { return fillColor_; }
    void SetFillColor(Color c) { fillColor_ = c; }

    // A dotted pen wider than one pixel draws solid.
    bool PenIsDotted() const { return drawStyle_ == kDot && drawWidth_ <= 1; }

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

protected:
    // Before a render sets them: black pen, 1 pixel, solid, transparent fill.
    Color foreColor_ = kBlack;
    int drawWidth_ = 1;
    int drawStyle_ = kSolid;
    int fillStyle_ = kFillTransparent;
    Color fillColor_ = kBlack;

private:
    std::vector<std::string> labelsLeftOut_;
};

} // namespace sn
