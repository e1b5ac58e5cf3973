/*
 * Resolves a face name to a font file in two stages: the name picks an entry of a fixed table,
 * then the entry is looked up as a packaged file or through fontconfig. Results are cached by the
 * entry's address, so callers should pass references from FaceSourceFor or FaceSources, not
 * copies. An entry without a file yields an empty result, which MissingFaceLine can put into
 * words.
 */
#include "platform/FaceFiles.h"

#include "core/RenderSettings.h"

#include <fontconfig/fontconfig.h>

#include <strings.h>
#include <unistd.h>

#include <cstdlib>
#include <map>
#include <mutex>

namespace sn {

namespace {
const FaceSource kSources[] = {
    {"IPAGothic", "fonts-ipafont-gothic", "/usr/share/fonts/opentype/ipafont-gothic", "ipag.ttf"},
    {"KouzanBrushFontGyousyo", "fonts-kouzan-mouhitsu", "/usr/share/fonts/truetype/kouzan-mouhitsu",
     "kouzan-mouhitsu-gyosho.ttf"},
};
// Positions in kSources; reordering that array means changing these too.
constexpr int kGothic = 0, kBrush = 1;

std::optional<FaceFile> ConfiguredFile(const FaceSource& source)
{
    if (!FcInit())
        return std::nullopt;
    FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(source.family));
    if (!pattern)
        return std::nullopt;
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    FcPatternDestroy(pattern);
    std::optional<FaceFile> found;
    FcChar8* family = nullptr;
    FcChar8* file = nullptr;
    int index = 0;
    // The configuration always offers some face; only the family itself will do.
    if (match && FcPatternGetString(match, FC_FAMILY, 0, &family) == FcResultMatch &&
        strcasecmp(reinterpret_cast<const char*>(family), source.family) == 0 &&
        FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch) {
        FcPatternGetInteger(match, FC_INDEX, 0, &index);
        // The path is copied into the result here because file points into match, which is
        // destroyed below.
        found = FaceFile{reinterpret_cast<const char*>(file), index};
    }
    if (match)
        FcPatternDestroy(match);
    return found;
}
} // namespace

std::span<const FaceSource> FaceSources() { return kSources; }

const FaceSource& FaceSourceFor(const std::string& faceName)
{
    return faceName == kEdoFace ? kSources[kBrush] : kSources[kGothic];
}

std::optional<FaceFile> FaceFileOf(const FaceSource& source)
{
    static std::mutex lock;
    static std::map<const FaceSource*, std::optional<FaceFile>> known;
    // Held through the lookup, so threads asking at once do not repeat it.
    const std::lock_guard<std::mutex> hold(lock);
    // A failed lookup is remembered too, so a font installed while the program runs is not found
    // until a restart.
    if (auto it = known.find(&source); it != known.end())
        return it->second;
    std::optional<FaceFile> file;
    const std::string packaged = std::string(source.folder) + "/" + source.file;
    // Asking the font configuration costs more than drawing a preview's text.
    const bool ownConfiguration = std::getenv("FONTCONFIG_FILE") || std::getenv("FONTCONFIG_PATH");
    // An unreadable packaged file also falls through to fontconfig.
    if (!ownConfiguration && access(packaged.c_str(), R_OK) == 0)
        file = FaceFile{packaged, 0};
    else
        file = ConfiguredFile(source);
    known.emplace(&source, file);
    return file;
}

std::string MissingFaceLine(const FaceSource& source)
{
    return std::string("フォント「") + source.family + "」が見つかりません。パッケージ " + source.package +
           " を入れてください（sudo apt install " + source.package + "）。";
}

} // namespace sn
