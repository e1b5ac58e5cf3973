// FT_Get_Char_Index answered from a table per face gives FreeType's own answer for
// every code point of both faces, and a face closed and opened again is read afresh.
#include "platform/FaceFiles.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <dlfcn.h>

#include <gtest/gtest.h>

namespace sn {

namespace {
using CharIndexFn = FT_UInt (*)(FT_Face, FT_ULong);
// FreeType's own function, past the program's table.
CharIndexFn FreeTypes() { return reinterpret_cast<CharIndexFn>(dlsym(RTLD_NEXT, "FT_Get_Char_Index")); }
} // namespace

TEST(CharMapCache, EveryCodePointOfBothFacesAsFreeTypeAnswers)
{
    const CharIndexFn real = FreeTypes();
    ASSERT_NE(real, nullptr);
    ASSERT_NE(real, &FT_Get_Char_Index) << "the table is not in the program";
    FT_Library library = nullptr;
    ASSERT_EQ(FT_Init_FreeType(&library), 0);
    for (const FaceSource& source : FaceSources()) {
        const std::optional<FaceFile> file = FaceFileOf(source);
        ASSERT_TRUE(file) << source.family;
        // Twice: the second face may come at the first one's address once that is closed.
        for (int round = 0; round < 2; ++round) {
            FT_Face face = nullptr;
            ASSERT_EQ(FT_New_Face(library, file->path.c_str(), file->index, &face), 0);
            int differ = 0, mapped = 0;
            constexpr FT_ULong kPastThePlane = 0x10100; // a little beyond the table, too
            for (FT_ULong c = 0; c < kPastThePlane; ++c) {
                const FT_UInt want = real(face, c);
                mapped += want != 0;
                differ += FT_Get_Char_Index(face, c) != want;
            }
            EXPECT_EQ(differ, 0) << source.family;
            EXPECT_GT(mapped, 100) << source.family;
            FT_Done_Face(face);
        }
    }
    FT_Done_FreeType(library);
}

} // namespace sn
