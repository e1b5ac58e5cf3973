/*
 * Each drawing call appends a line of text to one list, in call order, with colour and pen
 * resolved at that moment, so later state changes leave logged lines alone. A fork begins with
 * this surface's current state and logs to a list of its own, which splicing then moves onto the
 * end of this one.
 */
#include "platform/RecordingSurface.h"

#include <cmath>
#include <cstdio>
#include <iterator>

namespace sn {

std::string TraceNumber(double v)
{
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.6f", v);
    std::string s = buf;
    // The point stops this loop, so zeros of the whole part stay: 100.000000 shrinks to "100." and
    // then to "100".
    while (!s.empty() && s.back() == '0')
        s.pop_back();
    if (!s.empty() && s.back() == '.')
        s.pop_back();
    // A tiny negative such as -0.0000001 prints as -0.000000 and strips down to "-0", which would
    // differ from a plain zero.
    if (s == "-0")
        s = "0";
    return s;
}

namespace {
std::string Pt(double x, double y) { return TraceNumber(x) + " " + TraceNumber(y); }
} // namespace

std::string RecordingSurface::Pen() const
{
    return " width=" + std::to_string(DrawWidth()) + " style=" + (PenIsDotted() ? "dot" : "solid");
}

void RecordingSurface::Circle(double x, double y, double r, std::optional<Color> c, std::optional<ArcAngles> arc,
                              std::optional<double> aspect)
{
    std::string l = "circle " + Pt(x, y) + " " + TraceNumber(r) + " color=" + ColorToHex(c.value_or(ForeColor())) +
                    Pen() + " fill=" + (FillStyle() == kFillSolid ? ColorToHex(FillColor()) : std::string("none"));
    if (arc)
        l += " arc=" + TraceNumber(arc->start) + "," + TraceNumber(arc->end);
    if (aspect)
        l += " aspect=" + TraceNumber(*aspect);
    lines_.push_back(std::move(l));
}

void RecordingSurface::Line(double x1, double y1, double x2, double y2, std::optional<Color> c)
{
    lines_.push_back("line " + Pt(x1, y1) + " " + Pt(x2, y2) + " color=" + ColorToHex(c.value_or(ForeColor())) +
                     Pen());
}

// Takes a corner and a size but logs two corners: 10, 20 with size 5, -3 becomes "10 20 15 17".
void RecordingSurface::FilledBox(double x1, double y1, double dx, double dy, Color c)
{
    lines_.push_back("box " + Pt(x1, y1) + " " + Pt(x1 + dx, y1 + dy) + " color=" + ColorToHex(c));
}

void RecordingSurface::PSet(double x, double y, std::optional<Color> c)
{
    lines_.push_back("pset " + Pt(x, y) + " color=" + ColorToHex(c.value_or(ForeColor())) +
                     " width=" + std::to_string(DrawWidth()));
}

void RecordingSurface::TextOut(const TextRun& r)
{
    lines_.push_back("text " + Pt(r.x, r.y) + " size=" + std::to_string(r.size) + " h=" + std::to_string(r.height) +
                     " w=" + std::to_string(r.width) + " esc=" + std::to_string(r.escapement) + " face=\"" +
                     r.faceName + "\" color=" + ColorToHex(ForeColor()) + " \"" + r.text + "\"");
}

std::vector<InkGlyph> RecordingSurface::TextInk(const TextRun& run) const
{
    return inkMeasure_ ? inkMeasure_(run) : DrawingSurface::TextInk(run);
}

void RecordingSurface::LeaveOutLabel(const std::string& text)
{
    DrawingSurface::LeaveOutLabel(text);
    lines_.push_back("leftout \"" + text + "\"");
}

void RecordingSurface::Cls() { lines_.push_back("cls"); }
void RecordingSurface::EndDoc() { lines_.push_back("enddoc"); }
void RecordingSurface::AbortDoc() { lines_.push_back("abortdoc"); }

std::unique_ptr<DrawingSurface> RecordingSurface::ForkLaterPart()
{
    if (!partsAtOnce_)
        return nullptr;
    auto part = std::make_unique<RecordingSurface>(tpp_);
    part->inkMeasure_ = inkMeasure_;
    // Calls without a colour fall back on the state, so the part must begin with this one's.
    // partsAtOnce_ is not handed on: the part itself declines to fork.
    part->StartFrom(State());
    return part;
}

void RecordingSurface::SpliceSheets(DrawingSurface& part)
{
    // A part of another type makes this cast throw std::bad_cast. The strings are moved, so the
    // clear below drops only emptied ones.
    auto& lines = dynamic_cast<RecordingSurface&>(part).lines_;
    lines_.insert(lines_.end(), std::make_move_iterator(lines.begin()), std::make_move_iterator(lines.end()));
    lines.clear();
}

std::vector<std::string> RecordingSurface::LinesOf(const std::string& kind) const
{
    std::vector<std::string> out;
    // The added space makes `kind` match as a whole word; the equality catches lines without
    // operands, such as "cls".
    for (const std::string& l : lines_)
        if (l.compare(0, kind.size() + 1, kind + " ") == 0 || l == kind)
            out.push_back(l);
    return out;
}

std::string RecordingSurface::Text() const
{
    std::string out;
    for (const std::string& l : lines_)
        out += l + "\n";
    return out;
}

} // namespace sn
