// A cover-sheet bench: a hand-made place table, settings at their panel defaults
// and a recording surface at the preview or printer scale, plus a reader for the
// trace lines the layers leave.
#pragma once

#include "tests/Polygon.h"
#include "core/RenderContext.h"
#include "core/RenderSettings.h"
#include "data/Places.h"
#include "platform/FontFaces.h"
#include "platform/RecordingSurface.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstdio>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace sn::test {

// MakePlaces turns Place rows into the tables the cover drawing reads, and a Bench holds the
// settings, context and surface that go into the same draw call. After drawing, Texts, Segments
// and Circles pick the trace lines of one kind and parse each into a struct, while OutlineOf
// gathers points straight from the trace. The parsers depend on the trace's wording: coordinates
// follow the kind, the other values are read by key.
struct Place {
    int prefecture;
    int municipality;
    const char* prefectureName;
    const char* name;
    double latitude;
    double longitude;
    const char* coordText;
};

inline Places MakePlaces(const std::vector<Place>& list)
{
    Places p;
    // Both tables get their full size first, because the loop writes by index: prefecture and
    // municipality numbers must stay below the slot counts. Row 0 of a prefecture is its header,
    // so municipalities count from 1.
    p.raw.assign(kPrefectureSlots, std::vector<PlaceTextEntry>(kRowSlots));
    p.table.assign(kPrefectureSlots, std::vector<PlaceEntry>(kRowSlots));
    for (const Place& e : list) {
        p.raw[e.prefecture][0].name = p.table[e.prefecture][0].name = e.prefectureName;
        p.raw[e.prefecture][e.municipality] = {e.name, "", e.coordText};
        p.table[e.prefecture][e.municipality] = {e.name, "", e.latitude, e.longitude};
        // The header keeps the highest municipality number as text, not the number of entries: 1
        // and 5 alone give "5".
        const int n = std::max(e.municipality, std::atoi(p.table[e.prefecture][0].extraText.c_str()));
        p.raw[e.prefecture][0].extraText = p.table[e.prefecture][0].extraText = std::to_string(n);
    }
    return p;
}

struct Bench {
    // The context holds a plain pointer to this surface. Moving a Bench leaves the pointer good,
    // since the surface itself stays where it is on the heap.
    std::unique_ptr<RecordingSurface> surface;
    RenderContext ctx;
    RenderSettings s;

    // radiusCm 8; twips per pixel 15 is the preview, anything else a printer.
    explicit Bench(double tpp = 15.0, int radiusCm = 8) : surface(std::make_unique<RecordingSurface>(tpp))
    {
        surface->SetInkMeasure(GlyphInk); // as the program's traces measure text
        ctx.surface = surface.get();
        ctx.toPrinter = tpp != 15.0;
        if (ctx.toPrinter) {
            ctx.discRadius = static_cast<std::int32_t>(std::nearbyint(radiusCm * 567.0 / tpp));
            ctx.margin = static_cast<std::int32_t>(std::nearbyint(850.5 / tpp));
        } else {
            ctx.discRadius = radiusCm * 34;
            ctx.margin = 51;
        }
        // Preview at 8 cm: 51 + 272 + 1 = 324. At 2.4 twips per pixel: 354 + 1890 + 1 = 2245.
        ctx.centerX = ctx.centerY = ctx.margin + ctx.discRadius + 1;
        s.radiusCm = radiusCm;
        s.coverColor = kWhite;
        s.windowTextColor = kBlack;
        s.edoFontName = kEdoFace;
        s.year = 2025;
        s.prefectureNo = 1;
        s.municipalityNo = 1;
    }
    const std::vector<std::string>& Lines() const { return surface->Lines(); }
};

// Parsed trace lines.
struct TextOp {
    double x, y;
    // esc is in tenths of a degree; -900 runs down the page.
    int size, h, esc;
    std::string face, color, text;
};
struct LineOp {
    double x1, y1, x2, y2;
    std::string color;
    int width;
};
struct CircleOp {
    double x, y, r;
    std::string color, fill;
    int width;
};

inline std::string Field(const std::string& l, const std::string& key)
{
    // The leading space keeps a short key from matching the end of a longer one: "h" must not find
    // "width=".
    const auto p = l.find(" " + key + "=");
    if (p == std::string::npos)
        return {};
    const auto b = p + key.size() + 2;
    if (l[b] == '"')
        return l.substr(b + 1, l.find('"', b + 1) - b - 1);
    // For the last field find gives npos, and substr cuts the huge count at the end of the line.
    return l.substr(b, l.find(' ', b) - b);
}

inline TextOp ParseText(const std::string& l)
{
    TextOp t{};
    std::sscanf(l.c_str(), "text %lf %lf", &t.x, &t.y);
    // A missing field comes back empty and makes stoi throw, so a changed trace format cannot pass
    // as 0.
    t.size = std::stoi(Field(l, "size"));
    t.h = std::stoi(Field(l, "h"));
    t.esc = std::stoi(Field(l, "esc"));
    t.face = Field(l, "face");
    t.color = Field(l, "color");
    // The text is the last quoted part, so it is sought from the end, past any quoted field before
    // it. It must hold no double quote itself.
    const auto e = l.rfind('"');
    const auto b = l.rfind('"', e - 1);
    t.text = l.substr(b + 1, e - b - 1);
    return t;
}

inline LineOp ParseLine(const std::string& l)
{
    LineOp o{};
    std::sscanf(l.c_str(), "line %lf %lf %lf %lf", &o.x1, &o.y1, &o.x2, &o.y2);
    o.color = Field(l, "color");
    o.width = std::stoi(Field(l, "width"));
    return o;
}

inline CircleOp ParseCircle(const std::string& l)
{
    CircleOp o{};
    std::sscanf(l.c_str(), "circle %lf %lf %lf", &o.x, &o.y, &o.r);
    o.color = Field(l, "color");
    o.fill = Field(l, "fill");
    o.width = std::stoi(Field(l, "width"));
    return o;
}

template <class Op, class Parse>
std::vector<Op> ParseAll(const RecordingSurface& s, const std::string& kind, Parse parse)
{
    std::vector<Op> out;
    for (const std::string& l : s.LinesOf(kind))
        out.push_back(parse(l));
    return out;
}
inline std::vector<TextOp> Texts(const RecordingSurface& s) { return ParseAll<TextOp>(s, "text", ParseText); }
inline std::vector<LineOp> Segments(const RecordingSurface& s) { return ParseAll<LineOp>(s, "line", ParseLine); }
inline std::vector<CircleOp> Circles(const RecordingSurface& s) { return ParseAll<CircleOp>(s, "circle", ParseCircle); }

// The drawn window outline: the dot of point 0, then the first end of every line.
inline std::vector<Pt> OutlineOf(const RecordingSurface& s)
{
    // Colour is not checked: every dot and line counts, so the surface should hold the window
    // alone.
    std::vector<Pt> pts;
    for (const std::string& l : s.Lines()) {
        double x = 0, y = 0;
        if (std::sscanf(l.c_str(), "pset %lf %lf", &x, &y) == 2 || std::sscanf(l.c_str(), "line %lf %lf", &x, &y) == 2)
            pts.push_back({x, y});
    }
    return pts;
}

} // namespace sn::test
