#include "platform/FontFaces.h"

#include "core/RenderSettings.h"

#include <QFontMetricsF>

#include <map>
#include <utility>

namespace sn {

namespace {
const char* const kGothicFamily = "IPAGothic";           // fonts-ipafont-gothic
const char* const kBrushFamily = "KouzanBrushFontGyousyo"; // fonts-kouzan-mouhitsu
constexpr int kBoldWeight = 700;
} // namespace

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

} // namespace sn
