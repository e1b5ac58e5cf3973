// A hand-built render context on a recording surface: the 8 cm preview
// (R 272, margin 51, centre 324) unless a test changes it.
#pragma once

#include "core/RenderContext.h"
#include "core/RenderSettings.h"
#include "data/Records.h"
#include "data/StreamReaders.h"
#include "disc/DiscPoints.h"
#include "platform/RecordingSurface.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

namespace sn::test {

struct DiscFixture : ::testing::Test {
    RecordingSurface preview{15.0};
    RecordingSurface printer{2.4};
    RenderContext ctx;
    RenderSettings s;

    DiscFixture() { UsePreview(); }

    void UsePreview()
    {
        ctx.surface = &preview;
        ctx.toPrinter = false;
        ctx.discRadius = 272;
        ctx.margin = 51;
        ctx.centerX = ctx.centerY = 324;
    }
    // 8 cm on a 600 dpi printer.
    void UsePrinter()
    {
        ctx.surface = &printer;
        ctx.toPrinter = true;
        ctx.discRadius = 1890;
        ctx.margin = 354;
        ctx.centerX = ctx.centerY = 2245;
    }
    RecordingSurface& Rec() { return *static_cast<RecordingSurface*>(ctx.surface); }
    std::vector<std::string> Lines(const std::string& kind) { return Rec().LinesOf(kind); }
};

// A disc point array with `points` as stars 1..n.
inline DiscPointArray Points(const std::vector<DiscPoint>& points) { return DiscPointArray(points); }

// Figure lines as the figure files write them, one a line.
inline FigureLines Figures(const std::vector<std::string>& lines)
{
    std::string text;
    for (const std::string& l : lines)
        text += l + "\r\n";
    FieldReader in = FieldReader::FromBytes(text, "DATA/SEIZA.DAT");
    return ReadFigureFields(in);
}

// The whitespace-separated fields of a trace line.
inline std::vector<std::string> Fields(const std::string& line)
{
    std::istringstream in(line);
    std::vector<std::string> f;
    for (std::string w; in >> w;)
        f.push_back(w);
    return f;
}
inline double Num(const std::string& line, std::size_t i) { return std::stod(Fields(line).at(i)); }
inline std::string Attr(const std::string& line, const std::string& key)
{
    const std::size_t p = line.find(" " + key + "=");
    if (p == std::string::npos)
        return {};
    const std::size_t b = p + key.size() + 2;
    if (line[b] == '"')
        return line.substr(b + 1, line.find('"', b + 1) - b - 1);
    return line.substr(b, line.find(' ', b) - b);
}
// The quoted text at the end of a text line.
inline std::string TextOf(const std::string& line)
{
    const std::size_t e = line.rfind('"');
    const std::size_t b = line.rfind('"', e - 1);
    return line.substr(b + 1, e - b - 1);
}

} // namespace sn::test
