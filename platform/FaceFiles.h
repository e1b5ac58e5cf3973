// The one place where the face names the layers use become fonts: the installed
// family each stands for, the Debian package that brings it and the file it is read
// from. Every surface draws and measures text with these two faces.
#pragma once

#include <optional>
#include <span>
#include <string>

namespace sn {

// "ＭＳ ゴシック" -> IPAGothic, "ＤＦ行書体" -> KouzanBrushFontGyousyo (a running-hand brush
// face); any other name -> IPAGothic.
struct FaceSource {
    const char* family;  // the installed font family
    const char* package; // the Debian package that installs it
    const char* folder;  // where that package puts the file
    const char* file;
};
const FaceSource& FaceSourceFor(const std::string& faceName);
// Both faces, gothic first.
std::span<const FaceSource> FaceSources();

struct FaceFile {
    std::string path;
    int index = 0; // face within a collection file
};
// The font file of `source`: the package's own file when it is there and the
// environment names no font configuration of its own (FONTCONFIG_FILE, FONTCONFIG_PATH);
// else the file the font configuration gives for the family, if it is that family.
// Empty when the family is not installed. Looked up once per family.
std::optional<FaceFile> FaceFileOf(const FaceSource& source);

// The line that tells the user `source` is not installed and names its package.
std::string MissingFaceLine(const FaceSource& source);

} // namespace sn
