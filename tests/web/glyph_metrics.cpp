// brambleward-glyph-metrics: the glyphs of a font as FreeType makes them for the game's texts
// (30 pixels, the autohinter: as the desktop's SFML loads them), one line each for the
// printable ASCII characters: its advance, its bitmap's place and size and a hash of its
// pixels; then the kerning of every pair that has any. scripts/web/test holds the browser
// build's FreeType (built from Debian's source, cut to the modules a TrueType font needs)
// against the machine's own, the desktop game's, with it: the same lines, the same widths.
//
//   brambleward-glyph-metrics FONT
#include <cstdint>
#include <cstdio>

#include <ft2build.h>
#include FT_FREETYPE_H

namespace {

constexpr int kCharacterSize = 30; // every text of the game is drawn at 30, then scaled
constexpr FT_Int32 kLoadFlags = FT_LOAD_TARGET_NORMAL | FT_LOAD_FORCE_AUTOHINT;

// FNV-1a over the rows of the bitmap, without their padding.
std::uint32_t pixelHash(const FT_Bitmap& bitmap) {
    std::uint32_t hash = 2166136261u;
    for (unsigned row = 0; row < bitmap.rows; ++row) {
        const unsigned char* pixels = bitmap.buffer + static_cast<long>(row) * bitmap.pitch;
        for (unsigned column = 0; column < bitmap.width; ++column)
            hash = (hash ^ pixels[column]) * 16777619u;
    }
    return hash;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: brambleward-glyph-metrics FONT\n");
        return 2;
    }
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    if (FT_Init_FreeType(&library) != 0) {
        std::fprintf(stderr, "brambleward-glyph-metrics: FreeType does not start\n");
        return 1;
    }
    if (FT_New_Face(library, argv[1], 0, &face) != 0) {
        std::fprintf(stderr, "brambleward-glyph-metrics: cannot read the font '%s'\n", argv[1]);
        FT_Done_FreeType(library);
        return 1;
    }
    int status = 0;
    if (FT_Set_Pixel_Sizes(face, 0, kCharacterSize) != 0) {
        std::fprintf(stderr, "brambleward-glyph-metrics: the font has no size %d\n",
                     kCharacterSize);
        status = 1;
    }
    std::printf("%s %s: %ld glyphs, %d units per em, line %ld\n", face->family_name,
                face->style_name, face->num_glyphs, face->units_per_EM, face->size->metrics.height);
    for (FT_ULong c = 32; c < 127 && status == 0; ++c) {
        if (FT_Load_Char(face, c, kLoadFlags) != 0 ||
            FT_Render_Glyph(face->glyph, FT_RENDER_MODE_NORMAL) != 0) {
            std::fprintf(stderr, "brambleward-glyph-metrics: no glyph for '%c'\n",
                         static_cast<char>(c));
            status = 1;
            break;
        }
        const FT_GlyphSlot glyph = face->glyph;
        std::printf("'%c' advance %ld bitmap %ux%u at %d,%d pixels %08x\n", static_cast<char>(c),
                    glyph->metrics.horiAdvance, glyph->bitmap.width, glyph->bitmap.rows,
                    glyph->bitmap_left, glyph->bitmap_top,
                    static_cast<unsigned>(pixelHash(glyph->bitmap)));
    }
    for (FT_ULong left = 32; left < 127 && status == 0 && FT_HAS_KERNING(face); ++left) {
        for (FT_ULong right = 32; right < 127; ++right) {
            FT_Vector kerning{};
            FT_Get_Kerning(face, FT_Get_Char_Index(face, left), FT_Get_Char_Index(face, right),
                           FT_KERNING_DEFAULT, &kerning);
            if (kerning.x != 0)
                std::printf("'%c%c' kerning %ld\n", static_cast<char>(left),
                            static_cast<char>(right), kerning.x);
        }
    }
    FT_Done_Face(face);
    FT_Done_FreeType(library);
    if (status == 0 && std::fflush(stdout) != 0) {
        std::fprintf(stderr, "brambleward-glyph-metrics: cannot write the metrics\n");
        return 1;
    }
    return status;
}
