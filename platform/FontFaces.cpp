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

const ReferenceFont& ReferenceFontFor(const std::string& faceName)
{
    static std::map<QString, ReferenceFont> cache;
    const QString family = FontFamilyFor(faceName);
    auto it = cache.find(family);
    if (it != cache.end())
        return it->second;

    QFont f(family);
    f.setPixelSize(kReferencePixelSize);
    f.setHintingPreference(QFont::PreferNoHinting);
    f.setKerning(false);
    f.setStyleStrategy(QFont::PreferOutline);
    const QFontMetricsF m(f);
    ReferenceFont rf{f, m.ascent(), m.descent(), m.averageCharWidth()};
    return cache.emplace(family, std::move(rf)).first->second;
}

const QRawFont& RawFontOf(const LoadedFace& face)
{
    static std::map<const LoadedFace*, QRawFont> fonts;
    auto it = fonts.find(&face);
    if (it == fonts.end()) {
        // Through the font database, so that documents embed the face as a font.
        QFont f(QString::fromLatin1(face.source->family));
        f.setPixelSize(kReferencePixelSize);
        f.setHintingPreference(QFont::PreferNoHinting);
        f.setKerning(false);
        f.setStyleStrategy(QFont::PreferOutline);
        it = fonts.emplace(&face, QRawFont::fromFont(f)).first;
    }
    return it->second;
}

} // namespace sn
