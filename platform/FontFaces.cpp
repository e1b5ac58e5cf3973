#include "platform/FontFaces.h"

#include "core/RenderSettings.h"

#include <QFontInfo>
#include <QFontMetricsF>
#include <QPainterPath>
#include <QPolygonF>
#include <QStringList>

#include <cmath>
#include <map>
#include <utility>

namespace sn {

namespace {
const char* const kGothicFamily = "IPAGothic";
const char* const kBrushFamily = "KouzanBrushFontGyousyo"; // a running-hand brush face
constexpr int kBoldWeight = 700;

struct FaceSource {
    const char* family;
    const char* package; // the Debian package that installs the family
};
const FaceSource kFaceSources[] = {{kGothicFamily, "fonts-ipafont-gothic"}, {kBrushFamily, "fonts-kouzan-mouhitsu"}};
} // namespace

QString MissingFontsMessage()
{
    QStringList lines;
    for (const FaceSource& face : kFaceSources) {
        const QString family = QString::fromLatin1(face.family);
        // A missing family falls back to another face, which draws every kanji as a box.
        if (QFontInfo(QFont(family)).family().compare(family, Qt::CaseInsensitive) == 0)
            continue;
        lines << QStringLiteral("フォント「%1」が見つかりません。パッケージ %2 を入れてください（sudo apt install %2）。")
                     .arg(family, QString::fromLatin1(face.package));
    }
    return lines.join(QLatin1Char('\n'));
}

QString FontFamilyFor(const std::string& faceName)
{
    if (faceName == kEdoFace)
        return QString::fromLatin1(kBrushFamily);
    return QString::fromLatin1(kGothicFamily);
}

void SubstituteFace(const std::string& faceName)
{
    QFont::insertSubstitution(QString::fromStdString(faceName), FontFamilyFor(faceName));
}

const ReferenceFont& ReferenceFontFor(const std::string& faceName, bool bold)
{
    static std::map<std::pair<QString, bool>, ReferenceFont> cache;
    const QString family = FontFamilyFor(faceName);
    const auto key = std::make_pair(family, bold);
    auto it = cache.find(key);
    if (it != cache.end())
        return it->second;

    QFont f(family);
    f.setPixelSize(kReferencePixelSize);
    f.setHintingPreference(QFont::PreferNoHinting);
    f.setKerning(false);
    f.setStyleStrategy(QFont::PreferOutline);
    if (bold)
        f.setWeight(static_cast<QFont::Weight>(kBoldWeight));
    const QFontMetricsF m(f);
    ReferenceFont rf{f, m.ascent(), m.descent(), m.averageCharWidth()};
    return cache.emplace(key, std::move(rf)).first->second;
}

namespace {

struct GlyphBox {
    QRectF ink; // tight box, reference-font pixels, baseline origin
    double advance;
    std::vector<QPolygonF> contours; // the outline, flattened, same coordinates
};

const GlyphBox& GlyphOf(const ReferenceFont& rf, const QString& character)
{
    // The cover alone asks for some ten thousand runs a sheet, of a few hundred
    // distinct characters.
    static std::map<std::pair<const ReferenceFont*, QString>, GlyphBox> cache;
    const auto key = std::make_pair(&rf, character);
    auto it = cache.find(key);
    if (it == cache.end()) {
        const QFontMetricsF m(rf.font);
        QPainterPath path;
        path.addText(0, 0, rf.font, character);
        const QList<QPolygonF> polygons = path.toSubpathPolygons();
        it = cache
                 .emplace(key, GlyphBox{m.tightBoundingRect(character), m.horizontalAdvance(character),
                                        {polygons.begin(), polygons.end()}})
                 .first;
    }
    return it->second;
}

} // namespace

std::vector<InkGlyph> GlyphInk(const TextRun& run)
{
    std::vector<InkGlyph> boxes;
    if (run.text.empty() || run.height <= 0)
        return boxes;
    const ReferenceFont& rf = ReferenceFontFor(run.faceName, run.bold);
    // PaintText's transform: translate to the anchor, rotate by -escapement, scale.
    const double ky = run.height / (rf.ascent + rf.descent);
    const double kx = run.width > 0 ? run.width / rf.averageCharWidth : ky;
    const double a = run.escapement / 10.0 * M_PI / 180.0;
    const double c = std::cos(a), sn = std::sin(a);
    auto page = [&](double u, double v) { // reference-font pixels, y down from the cell top
        const double x = kx * u, y = ky * v;
        return InkCorner{run.x + c * x + sn * y, run.y - sn * x + c * y};
    };
    const QString text = QString::fromUtf8(run.text.data(), static_cast<qsizetype>(run.text.size()));
    double pen = 0;
    for (qsizetype i = 0; i < text.size();) {
        const qsizetype n = text[i].isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        const GlyphBox& g = GlyphOf(rf, text.mid(i, n));
        i += n;
        if (!g.ink.isEmpty()) {
            const double u0 = pen + g.ink.left(), u1 = pen + g.ink.right();
            const double v0 = rf.ascent + g.ink.top(), v1 = rf.ascent + g.ink.bottom();
            InkGlyph glyph{{page(u0, v0), page(u1, v0), page(u1, v1), page(u0, v1)}, {}};
            for (const QPolygonF& contour : g.contours) {
                std::vector<InkCorner>& out = glyph.contours.emplace_back();
                out.reserve(static_cast<std::size_t>(contour.size()));
                for (const QPointF& q : contour)
                    out.push_back(page(pen + q.x(), rf.ascent + q.y()));
            }
            boxes.push_back(std::move(glyph));
        }
        pen += g.advance;
    }
    return boxes;
}

} // namespace sn
