#include "render/TurningSurface.h"

#include "core/Numeric.h"

#include <cmath>

namespace sn {

namespace {
constexpr double kTenthsPerRadian = 1800 / kPi;
} // namespace

TurningSurface::TurningSurface(DrawingSurface& inner, double centerX, double centerY, double turn)
    : inner_(inner), cx_(centerX), cy_(centerY), turn_(turn), cos_(std::cos(turn)), sin_(std::sin(turn))
{
    SetState(inner.State());
}

TurningSurface::Point TurningSurface::Turn(double x, double y) const
{
    // With y down, this matrix turns clockwise on the page for a positive angle.
    const double dx = x - cx_, dy = y - cy_;
    return {cx_ + dx * cos_ - dy * sin_, cy_ + dx * sin_ + dy * cos_};
}

void TurningSurface::Sync()
{
    inner_.SetState(Shown());
}

void TurningSurface::Circle(double x, double y, double r, std::optional<Color> c, std::optional<ArcAngles> arc,
                            std::optional<double> aspect)
{
    Sync();
    const Point p = Turn(x, y);
    if (arc) {
        // Arc angles run counter-clockwise on the page: a clockwise turn lowers them.
        // Kept in [0, 2 pi) so that the arc's span (end - start, mod 2 pi) is unchanged.
        auto turned = [this](double a) {
            const double v = std::fmod(a - turn_, 2 * kPi);
            return v < 0 ? v + 2 * kPi : v;
        };
        arc = ArcAngles{turned(arc->start), turned(arc->end)};
    }
    // An ellipse keeps its axes on the page: no layer of the disc draws one.
    inner_.Circle(p.x, p.y, r, c, arc, aspect);
}

void TurningSurface::Line(double x1, double y1, double x2, double y2, std::optional<Color> c)
{
    Sync();
    const Point a = Turn(x1, y1), b = Turn(x2, y2);
    inner_.Line(a.x, a.y, b.x, b.y, c);
}

void TurningSurface::FilledBox(double x1, double y1, double dx, double dy, Color c)
{
    // A box stays upright about its turned centre: no layer of the disc draws one.
    Sync();
    const Point m = Turn(x1 + dx / 2, y1 + dy / 2);
    inner_.FilledBox(m.x - dx / 2, m.y - dy / 2, dx, dy, c);
}

void TurningSurface::PSet(double x, double y, std::optional<Color> c)
{
    Sync();
    const Point p = Turn(x, y);
    inner_.PSet(p.x, p.y, c);
}

void TurningSurface::TextOut(const TextRun& run)
{
    Sync();
    TextRun t = run;
    const Point p = Turn(run.x, run.y);
    t.x = p.x;
    t.y = p.y;
    // Escapements run counter-clockwise on the page.
    t.escapement = run.escapement - static_cast<int>(RoundHalfEven(turn_ * kTenthsPerRadian));
    inner_.TextOut(t);
}

} // namespace sn
