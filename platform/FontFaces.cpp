#include "platform/FontFaces.h"

#include "platform/FaceFiles.h"
#include "platform/GlyphOutlines.h"

#include <QFontMetricsF>

#include <map>
#include <utility>

namespace sn {

QString FontFamilyFor(const std::string& faceName) { return QString::fromLatin1(FaceSourceFor(faceName).family); }

void SubstituteFace(const std::string& faceName)
{
    QFont::insertSubstitution(QString::fromStdString(faceName), FontFamilyFor(faceName));
}

namespace {
// The family at kReferencePixelSize, hinting and kerning off, outlines preferred.
QFont ReferenceQFont(const QString& family)
{
    QFont f(family);
    f.setPixelSize(kReferencePixelSize);
    f.setHintingPreference(QFont::PreferNoHinting);
    f.setKerning(false);
    f.setStyleStrategy(QFont::PreferOutline);
    return f;
}
} // namespace

const ReferenceFont& ReferenceFontFor(const std::string& faceName)
{
    static std::map<QString, ReferenceFont> cache;
    const QString family = FontFamilyFor(faceName);
    auto it = cache.find(family);
    if (it != cache.end())
        return it->second;

    const QFont f = ReferenceQFont(family);
    const QFontMetricsF m(f);
    ReferenceFont rf{f, m.ascent(), m.descent(), m.averageCharWidth()};
    return cache.emplace(family, std::move(rf)).first->second;
}

const QRawFont& RawFontOf(const LoadedFace& face)
{
    // One set a thread: the toolkit's font engines belong to the thread that made
    // them, and a PDF is painted on a thread of its own (SerialThread).
    thread_local std::map<const LoadedFace*, QRawFont> fonts;
    auto it = fonts.find(&face);
    if (it == fonts.end()) {
        // Through the font database, so that documents embed the face as a font.
        it = fonts.emplace(&face, QRawFont::fromFont(ReferenceQFont(QString::fromLatin1(face.source->family)))).first;
    }
    return it->second;
}

} // namespace sn
