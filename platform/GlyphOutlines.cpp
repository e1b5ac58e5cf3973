/*
 * Turns the glyphs of font files into polygons and places them on the page for a run of text,
 * using FreeType without hinting. A face name leads to a face opened once, whose glyphs are
 * decoded when a character is first asked for and then kept. Glyph shapes and advances are held in
 * reference pixels with y down; PlacementOf gives the scale and turn that bring them to a run's
 * cell. One mutex covers the FreeType library, the open faces and both caches, and since entries
 * are not erased while the program runs, the pointers and references handed out outlive the lock.
 */
#include "platform/GlyphOutlines.h"

#include "core/Numeric.h"
#include "core/RenderSettings.h"
#include "core/Utf8.h"
#include "platform/FaceFiles.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <mutex>

namespace sn {

namespace {

// OS/2 fsSelection bit 7: the typographic metrics are the ones to use.
constexpr unsigned kUseTypoMetrics = 1u << 7;

// Not recursive: the functions that take it (LoadedFaceFor, FaceProblem, GlyphFor) must not be
// called while it is held. Load, ReadGlyph and GlyphLocked take no lock themselves and count on
// the caller holding it.
std::mutex& Lock()
{
    static std::mutex lock;
    return lock;
}

// Started at the first call; if FreeType fails to start, the null is kept and Load then opens no
// face.
FT_Library Library()
{
    static FT_Library library = [] {
        FT_Library l = nullptr;
        return FT_Init_FreeType(&l) == 0 ? l : nullptr;
    }();
    return library;
}

// Metrics as the toolkit's font engine reports them for the same file, so that text
// sized from them fills the same cell: OS/2 windows metrics unless the face asks for
// its typographic ones; the horizontal header when neither is there.
void ReadMetrics(FT_Face face, LoadedFace& out)
{
    // Font units to reference pixels; Load calls this only for scalable faces, which have a
    // units_per_EM to divide by.
    const double s = static_cast<double>(kReferencePixelSize) / face->units_per_EM;
    const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
    if (os2 && os2->version != 0xFFFF && (os2->fsSelection & kUseTypoMetrics)) {
        out.ascent = os2->sTypoAscender * s;
        // The typographic descender is normally negative, below the baseline, while descent here
        // is a distance downwards: -200 units in a 1000-unit em become 0.2 of kReferencePixelSize.
        // usWinDescent already counts downwards and keeps its sign.
        out.descent = -os2->sTypoDescender * s;
    } else if (os2 && os2->version != 0xFFFF && (os2->usWinAscent || os2->usWinDescent)) {
        out.ascent = os2->usWinAscent * s;
        out.descent = os2->usWinDescent * s;
    } else {
        out.ascent = face->ascender * s;
        out.descent = -face->descender * s;
    }
    out.averageCharWidth = os2 && os2->version != 0xFFFF && os2->xAvgCharWidth ? os2->xAvgCharWidth * s
                                                                                : face->max_advance_width * s;
}

// Held by pointer in Load's map, so that the address of `face`, which glyphs and callers keep,
// stays the same as faces are added.
struct Loaded {
    LoadedFace face;
    std::map<char32_t, FaceGlyph> glyphs; // by character, fallbacks included
};

// Returns null when the face has no file, cannot be opened or is not scalable. That answer is
// cached as well, so a file is tried once per process. Needs Lock() held.
Loaded* Load(const FaceSource& source)
{
    // Keyed by the address of the source, not its content, so the same face must come with the
    // same FaceSource object each time.
    static std::map<const FaceSource*, std::unique_ptr<Loaded>> faces;
    if (auto it = faces.find(&source); it != faces.end())
        return it->second.get();
    std::unique_ptr<Loaded> loaded;
    const std::optional<FaceFile> file = FaceFileOf(source);
    FT_Face face = nullptr;
    if (file && Library() && FT_New_Face(Library(), file->path.c_str(), file->index, &face) == 0) {
        if (FT_IS_SCALABLE(face)) {
            loaded = std::make_unique<Loaded>();
            // The FreeType face stays open, because ReadGlyph goes back to it whenever a new
            // character turns up.
            loaded->face.ftFace = face;
            loaded->face.source = &source;
            loaded->face.path = file->path;
            loaded->face.faceIndex = file->index;
            ReadMetrics(face, loaded->face);
        } else {
            FT_Done_Face(face);
        }
    }
    return faces.emplace(&source, std::move(loaded)).first->second.get();
}

// Flattens an outline in font units into contours of reference pixels, y down.
struct Flattener {
    double scale;
    std::vector<std::vector<OutlinePoint>> contours;
    OutlinePoint last{0, 0};

    // Font outlines have y up; the minus turns them to y down, so points above the baseline get
    // negative y.
    OutlinePoint At(const FT_Vector* v) const { return {v->x * scale, -v->y * scale}; }
    // Repeats the first point at the end unless the contour already ends there; a contour of a
    // single point is left as it is.
    void Close()
    {
        if (!contours.empty() && contours.back().size() > 1) {
            const OutlinePoint first = contours.back().front();
            const OutlinePoint end = contours.back().back();
            if (first.x != end.x || first.y != end.y)
                contours.back().push_back(first);
        }
    }
    void To(OutlinePoint p)
    {
        contours.back().push_back(p);
        // FreeType hands a segment's callback only its control and end points, so the start of the
        // next segment has to be remembered here.
        last = p;
    }
    // Segments enough that the chords stay within kFlatness of the curve (Wang's
    // bound: n >= sqrt(d (d - 1) / 8 * m / tolerance) for a curve of degree d whose
    // control points' largest second difference is m).
    static int Steps(int degree, double m)
    {
        // For a quadratic the factor is 2 * 1 / 8 = 0.25: with m at 100 times kFlatness, n =
        // sqrt(25) = 5 chords. The same m on a cubic gives sqrt(75) = 8.66, rounded up to 9.
        const double n = std::sqrt(degree * (degree - 1) / 8.0 * m / kFlatness);
        // A curve whose control points are evenly spaced on a line has m = 0 and would get no
        // segment; it still needs one to reach its end point.
        return std::max(1, static_cast<int>(std::ceil(n)));
    }
};

// FreeType reports the start of a contour but not its end, so the contour before is closed here
// and the last one by ReadGlyph. Returning 0 from these callbacks lets the decomposition go on.
int MoveTo(const FT_Vector* to, void* user)
{
    auto& f = *static_cast<Flattener*>(user);
    f.Close();
    f.contours.emplace_back();
    f.To(f.At(to));
    return 0;
}

int LineTo(const FT_Vector* to, void* user)
{
    auto& f = *static_cast<Flattener*>(user);
    f.To(f.At(to));
    return 0;
}

int ConicTo(const FT_Vector* control, const FT_Vector* to, void* user)
{
    auto& f = *static_cast<Flattener*>(user);
    // p0 is a copy, because To changes `last` with each point added below.
    const OutlinePoint p0 = f.last, c = f.At(control), p1 = f.At(to);
    constexpr int kQuadratic = 2;
    const int n = Flattener::Steps(kQuadratic, std::hypot(p0.x - 2 * c.x + p1.x, p0.y - 2 * c.y + p1.y));
    // Starts at 1 since p0 is already in the contour; at i = n, t is 1 and u is 0, so the last
    // point is exactly p1.
    for (int i = 1; i <= n; ++i) {
        const double t = static_cast<double>(i) / n, u = 1 - t;
        f.To({u * u * p0.x + 2 * u * t * c.x + t * t * p1.x, u * u * p0.y + 2 * u * t * c.y + t * t * p1.y});
    }
    return 0;
}

int CubicTo(const FT_Vector* c1v, const FT_Vector* c2v, const FT_Vector* to, void* user)
{
    auto& f = *static_cast<Flattener*>(user);
    const OutlinePoint p0 = f.last, c1 = f.At(c1v), c2 = f.At(c2v), p1 = f.At(to);
    constexpr int kCubic = 3;
    // A cubic has two second differences; the larger one sets the number of chords for the whole
    // curve.
    const double d = std::max(std::hypot(p0.x - 2 * c1.x + c2.x, p0.y - 2 * c1.y + c2.y),
                              std::hypot(c1.x - 2 * c2.x + p1.x, c1.y - 2 * c2.y + p1.y));
    const int n = Flattener::Steps(kCubic, d);
    for (int i = 1; i <= n; ++i) {
        const double t = static_cast<double>(i) / n, u = 1 - t;
        const double a = u * u * u, b = 3 * u * u * t, cc = 3 * u * t * t, e = t * t * t;
        f.To({a * p0.x + b * c1.x + cc * c2.x + e * p1.x, a * p0.y + b * c1.y + cc * c2.y + e * p1.y});
    }
    return 0;
}

// Loading overwrites the one glyph slot of the FreeType face, so Lock() must be held until the
// outline has been copied out. A glyph that fails to load or decompose comes back without
// contours.
FaceGlyph ReadGlyph(const LoadedFace& face, unsigned index)
{
    FaceGlyph g;
    g.index = index;
    g.face = &face;
    auto* ft = static_cast<FT_Face>(face.ftFace);
    const double s = static_cast<double>(kReferencePixelSize) / ft->units_per_EM;
    // Unscaled loading leaves the advance and the points in font units, which is why both are
    // multiplied by `s`.
    if (FT_Load_Glyph(ft, index, FT_LOAD_NO_SCALE | FT_LOAD_NO_BITMAP | FT_LOAD_NO_HINTING) != 0)
        return g;
    g.advance = ft->glyph->advance.x * s;
    // A blank such as the space ends here: it has its advance but no contours.
    if (ft->glyph->format != FT_GLYPH_FORMAT_OUTLINE || ft->glyph->outline.n_points == 0)
        return g;
    static const FT_Outline_Funcs kFuncs = {MoveTo, LineTo, ConicTo, CubicTo, 0, 0};
    Flattener f{s, {}, {0, 0}};
    if (FT_Outline_Decompose(&ft->glyph->outline, &kFuncs, &f) != 0)
        return g;
    f.Close();
    g.contours = std::move(f.contours);
    bool first = true;
    for (const auto& contour : g.contours)
        for (const OutlinePoint& p : contour) {
            if (first) {
                g.left = g.right = p.x;
                g.top = g.bottom = p.y;
                first = false;
            }
            g.left = std::min(g.left, p.x);
            g.right = std::max(g.right, p.x);
            g.top = std::min(g.top, p.y);
            g.bottom = std::max(g.bottom, p.y);
        }
    // Needs an extent in both directions: an outline collapsed to a line or a point does not count
    // as ink, and PlacedGlyphs passes over it.
    g.inked = !first && g.right > g.left && g.bottom > g.top;
    return g;
}

} // namespace

const LoadedFace* LoadedFaceFor(const std::string& faceName)
{
    const std::lock_guard<std::mutex> hold(Lock());
    Loaded* l = Load(FaceSourceFor(faceName));
    return l ? &l->face : nullptr;
}

// Empty when the face can be used. The lock is taken just for Load, after the file has been looked
// up.
std::string FaceProblem(const FaceSource& source)
{
    const std::optional<FaceFile> file = FaceFileOf(source);
    if (!file)
        return MissingFaceLine(source);
    const std::lock_guard<std::mutex> hold(Lock());
    if (Load(source))
        return {};
    return "フォントファイル「" + file->path + "」を読めません（壊れているか、輪郭の書体ではありません）。パッケージ " +
           source.package + " を入れ直してください（sudo apt install --reinstall " + source.package + "）。";
}

std::string FaceProblems()
{
    std::string lines;
    for (const FaceSource& source : FaceSources())
        if (const std::string problem = FaceProblem(source); !problem.empty())
            lines += (lines.empty() ? "" : "\n") + problem;
    return lines;
}

namespace {
// The glyph is stored under the face asked for even when it comes from the gothic face; its own
// `face` member then names the gothic one. Index 0 is the font's glyph for characters it lacks,
// drawn from the requested face when the gothic face has none either. Needs Lock() held.
const FaceGlyph& GlyphLocked(const LoadedFace& face, char32_t c)
{
    Loaded* l = Load(*face.source);
    if (auto it = l->glyphs.find(c); it != l->glyphs.end())
        return it->second;
    auto* ft = static_cast<FT_Face>(face.ftFace);
    unsigned index = FT_Get_Char_Index(ft, c);
    FaceGlyph g;
    if (index == 0) {
        // Not in this face: the gothic face's glyph, as a font engine's fallback draws it.
        Loaded* gothic = Load(FaceSourceFor(kGothicFace));
        if (gothic && gothic != l) {
            auto* gft = static_cast<FT_Face>(gothic->face.ftFace);
            if (const unsigned gi = FT_Get_Char_Index(gft, c))
                g = ReadGlyph(gothic->face, gi);
            else
                g = ReadGlyph(face, 0);
        } else {
            g = ReadGlyph(face, 0);
        }
    } else {
        g = ReadGlyph(face, index);
    }
    // Map nodes do not move on insertion, so the reference stays good as more characters are
    // added.
    return l->glyphs.emplace(c, std::move(g)).first->second;
}
} // namespace

const FaceGlyph& GlyphFor(const LoadedFace& face, char32_t c)
{
    const std::lock_guard<std::mutex> hold(Lock());
    return GlyphLocked(face, c);
}

RunPlacement PlacementOf(const TextRun& run, const LoadedFace& face)
{
    // Ascent plus descent fills the cell height: with 80 + 20 reference pixels, a run 12 high gets
    // ky = 0.12.
    const double ky = run.height / (face.ascent + face.descent);
    // A width of 0 asks for the face's own proportions.
    const double kx = run.width > 0 ? run.width / face.averageCharWidth : ky;
    // Escapement is in tenths of a degree: 900 is 90 degrees, giving a cosine of 0 and a sine of
    // 1.
    const double a = run.escapement / 10.0 * kPi / 180.0;
    return {run.x, run.y, kx, ky, std::cos(a), std::sin(a)};
}

namespace {
// Gives an empty list for empty text, a height of zero or less, or a face that cannot be loaded.
// Without `outlines` the contours stay empty and only the boxes are worked out.
std::vector<InkGlyph> MeasureGlyphs(const TextRun& run, bool outlines)
{
    std::vector<InkGlyph> boxes;
    if (run.text.empty() || run.height <= 0)
        return boxes;
    const LoadedFace* face = LoadedFaceFor(run.faceName);
    if (!face)
        return boxes;
    const RunPlacement page = PlacementOf(run, *face);
    const double base = face->ascent; // baseline below the cell top
    for (const auto& [g, pen] : PlacedGlyphs(run, *face)) {
        const double u0 = pen + g->left, u1 = pen + g->right;
        const double v0 = base + g->top, v1 = base + g->bottom;
        // Corners run top left, top right, bottom right, bottom left in the run's own direction;
        // each is placed separately, so a turned run gives turned boxes.
        InkGlyph glyph{{page(u0, v0), page(u1, v0), page(u1, v1), page(u0, v1)}, {}};
        if (!outlines) {
            boxes.push_back(std::move(glyph));
            continue;
        }
        glyph.contours.reserve(g->contours.size());
        for (const auto& contour : g->contours) {
            std::vector<InkCorner>& out = glyph.contours.emplace_back();
            out.reserve(contour.size());
            for (const OutlinePoint& q : contour)
                out.push_back(page(pen + q.x, base + q.y));
        }
        boxes.push_back(std::move(glyph));
    }
    return boxes;
}
} // namespace

// Fills the glyph cache and drops the results, so that later drawing of the same characters finds
// them decoded.
void ReadGlyphsAhead(const std::string& faceName, const std::string& text)
{
    if (const LoadedFace* face = LoadedFaceFor(faceName))
        for (const char32_t c : CodePoints(text))
            GlyphFor(*face, c);
}

std::vector<InkGlyph> GlyphInk(const TextRun& run) { return MeasureGlyphs(run, true); }
std::vector<InkGlyph> GlyphBoxes(const TextRun& run) { return MeasureGlyphs(run, false); }

// Pens are in reference pixels from the start of the run, before any scaling. Takes the lock once
// per character through GlyphFor, so the caller must not hold it.
std::vector<PlacedGlyph> PlacedGlyphs(const TextRun& run, const LoadedFace& face)
{
    std::vector<PlacedGlyph> placed;
    double pen = 0;
    for (const char32_t c : CodePoints(run.text)) {
        const FaceGlyph& g = GlyphFor(face, c);
        if (g.inked)
            placed.push_back({&g, pen});
        // Blanks move the pen too: with advances 60, 30 and 60, "A B" places A at 0 and B at 90.
        pen += g.advance;
    }
    return placed;
}

} // namespace sn
