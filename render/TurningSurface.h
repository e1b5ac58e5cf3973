// A surface that turns everything drawn on it about a centre before handing it to
// another surface: the star disc turned under the cover, drawn by the disc's own
// layers. Points turn by `turn`, a ring angle (radians, clockwise on the page, the
// sense in which the date ring's angles grow); arcs and text escapements turn with
// them. The drawing state is the inner surface's as set through this one.
#pragma once

#include "core/DrawingSurface.h"

namespace sn {

class TurningSurface : public DrawingSurface {
public:
    TurningSurface(DrawingSurface& inner, double centerX, double centerY, double turn);

    void Circle(double x, double y, double r, std::optional<Color> c = std::nullopt,
                std::optional<ArcAngles> arc = std::nullopt, std::optional<double> aspect = std::nullopt) override;
    void Line(double x1, double y1, double x2, double y2, std::optional<Color> c = std::nullopt) override;
    void FilledBox(double x1, double y1, double dx, double dy, Color c) override;
    void PSet(double x, double y, std::optional<Color> c = std::nullopt) override;
    void TextOut(const TextRun& run) override;
    // Ink and left-out labels are the inner surface's: a rigid move changes neither.
    std::vector<InkGlyph> TextInk(const TextRun& run) const override { return inner_.TextInk(run); }
    std::vector<InkGlyph> TextInkBoxes(const TextRun& run) const override { return inner_.TextInkBoxes(run); }
    void LeaveOutLabel(const std::string& text) override
    {
        DrawingSurface::LeaveOutLabel(text);
        inner_.LeaveOutLabel(text);
    }
    void Cls() override { inner_.Cls(); }
    void EndDoc() override { inner_.EndDoc(); }
    void AbortDoc() override { inner_.AbortDoc(); }
    double TwipsPerPixelX() const override { return inner_.TwipsPerPixelX(); }
    double TwipsPerPixelY() const override { return inner_.TwipsPerPixelY(); }

    // (x, y) turned about the centre.
    struct Point {
        double x, y;
    };
    Point Turn(double x, double y) const;

private:
    // The state of this surface, handed on before each operation.
    void Sync();

    DrawingSurface& inner_;
    double cx_, cy_, turn_, cos_, sin_;
};

} // namespace sn
