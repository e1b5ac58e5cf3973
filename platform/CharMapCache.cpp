// FreeType's FT_Get_Char_Index, answered from a table per face. Qt's PDF writer
// builds each embedded font's ToUnicode map by asking the face for every one of the
// 65 536 code points of the Basic Multilingual Plane, a binary search of the cmap
// each (about 17 M instructions a face, a sixth of a default kit). The table is made
// once per face and charmap by walking the charmap's entries (FT_Get_First_Char /
// FT_Get_Next_Char: only the mapped code points, some 15 000 in IPAGothic); every
// other caller gets the same answers as from FreeType itself.
//
// The executable's definitions take precedence over the shared library's (as zlib's
// deflateInit_ in PdfDeflate.cpp): every call, Qt's and ours, comes here, and the real
// functions are reached through the dynamic linker. FT_Done_Face drops the face's
// table, so a face made later at the same address never meets another's.
#include <ft2build.h>
#include FT_FREETYPE_H

#include <dlfcn.h>

#include <atomic>
#include <map>
#include <mutex>
#include <utility>
#include <vector>

namespace {

constexpr FT_ULong kTableCodePoints = 0x10000; // the Basic Multilingual Plane

using CharIndexFn = FT_UInt (*)(FT_Face, FT_ULong);
using DoneFaceFn = FT_Error (*)(FT_Face);

template <class Fn>
Fn Real(const char* name)
{
    return reinterpret_cast<Fn>(dlsym(RTLD_NEXT, name));
}

struct Tables {
    std::mutex lock;
    std::map<std::pair<FT_Face, FT_CharMap>, std::vector<FT_UInt>> byFace;
    // Counts the faces closed: a table remembered below is good while it stays.
    std::atomic<unsigned> closed{0};
};

// The table a thread asked last: the ToUnicode map asks one face 65 536 times in a
// row, which then costs no search and no lock.
struct LastTable {
    FT_Face face = nullptr;
    FT_CharMap charmap = nullptr;
    unsigned closed = 0;
    const FT_UInt* table = nullptr;
};
thread_local LastTable tLast;

Tables& TheTables()
{
    static Tables* tables = new Tables; // never destroyed: faces may be closed at exit
    return *tables;
}

// The table of `face`'s charmap, made on first use: code point 0 asked of FreeType,
// every other mapped one found by walking the charmap (FT_Get_First_Char would ask
// FT_Get_Char_Index itself, so is not used here).
const std::vector<FT_UInt>& TableOf(FT_Face face, CharIndexFn real)
{
    Tables& t = TheTables();
    auto [it, made] = t.byFace.try_emplace({face, face->charmap});
    if (made) {
        std::vector<FT_UInt>& table = it->second;
        table.assign(kTableCodePoints, 0);
        table[0] = real(face, 0);
        FT_UInt glyph = 0;
        for (FT_ULong c = FT_Get_Next_Char(face, 0, &glyph); glyph != 0 && c < kTableCodePoints;
             c = FT_Get_Next_Char(face, c, &glyph))
            table[c] = glyph;
    }
    return it->second;
}

} // namespace

extern "C" FT_UInt FT_Get_Char_Index(FT_Face face, FT_ULong charcode)
{
    static const CharIndexFn real = Real<CharIndexFn>("FT_Get_Char_Index");
    // Beyond the table, without a charmap, or a face not yet whole: FreeType answers.
    if (!face || !face->charmap || charcode >= kTableCodePoints)
        return real(face, charcode);
    Tables& t = TheTables();
    if (face == tLast.face && face->charmap == tLast.charmap && t.closed.load() == tLast.closed)
        return tLast.table[charcode];
    const std::lock_guard<std::mutex> hold(t.lock);
    tLast = {face, face->charmap, t.closed.load(), TableOf(face, real).data()};
    return tLast.table[charcode];
}

extern "C" FT_Error FT_Done_Face(FT_Face face)
{
    static const DoneFaceFn real = Real<DoneFaceFn>("FT_Done_Face");
    {
        Tables& t = TheTables();
        const std::lock_guard<std::mutex> hold(t.lock);
        for (auto it = t.byFace.begin(); it != t.byFace.end();)
            it = it->first.first == face ? t.byFace.erase(it) : std::next(it);
        ++t.closed;
    }
    return real(face);
}
