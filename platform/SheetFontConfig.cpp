#include "platform/SheetFontConfig.h"

#include "platform/FaceFiles.h"

#include <fontconfig/fontconfig.h>

#include <unistd.h>

#include <cstdlib>

#include <string>

namespace sn {

namespace {
// The system's caches of those folders: scanning the files afresh costs more than
// the whole system configuration.
const char* const kSystemCache = "/var/cache/fontconfig";
} // namespace

bool UseSheetFontsOnly()
{
    // A configuration the environment names was chosen on purpose (and says which
    // faces exist): it is kept.
    if (std::getenv("FONTCONFIG_FILE") || std::getenv("FONTCONFIG_PATH"))
        return false;
    std::string xml = "<?xml version=\"1.0\"?><fontconfig>";
    std::string accept;
    for (const FaceSource& f : FaceSources()) {
        const std::string path = std::string(f.folder) + "/" + f.file;
        if (access(path.c_str(), R_OK) != 0)
            return false;
        xml += std::string("<dir>") + f.folder + "</dir>";
        accept += "<glob>" + path + "</glob>";
    }
    // The folders hold sibling faces too; only the two files are taken.
    xml += std::string("<cachedir>") + kSystemCache + "</cachedir><selectfont><acceptfont>" + accept +
           "</acceptfont><rejectfont><glob>*</glob></rejectfont></selectfont></fontconfig>";

    FcConfig* config = FcConfigCreate();
    if (!config)
        return false;
    const bool ok = FcConfigParseAndLoadFromMemory(config, reinterpret_cast<const FcChar8*>(xml.c_str()), FcFalse) &&
                    FcConfigBuildFonts(config) && FcConfigSetCurrent(config);
    // SetCurrent keeps its own reference.
    FcConfigDestroy(config);
    return ok;
}

} // namespace sn
