#include "platform/FontFaces.h"

#include "core/RenderSettings.h"

#include <QFontInfo>
#include <QFontMetricsF>
#include <QStringList>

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

} // namespace sn
