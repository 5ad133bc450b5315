// Draws the base library's icon strips and menu icons and writes them as a C++ source of bitmap
// resources: draw_icons OUTPUT.cpp [FOLDER] (with a folder, also as .bmp files to look at).
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "Glyphs.h"
#include "Painter.h"

using namespace draw_icons;

namespace {

// Paints each glyph into a square cell, copies the cell into a picture of palette indices and
// turns that into the bytes of a Windows bitmap. AllResources collects these for light and dark
// styles, as one strip per glyph plus a sheet of menu icons. WriteSource then prints them as
// resource macros, and WriteFiles can store the same bytes as .bmp files. Colours stay palette
// indices until Dib writes the palette, so recolouring means swapping indices.
constexpr int kButton = 24;
constexpr int kMenu = 16;
constexpr int kMenuColumns = 8;
constexpr int kMenuRows = 7;

struct Rgb {
    uint8_t r, g, b;
};
// The position in this table is the colour's index in every picture, so the order must agree with
// the colour constants the glyphs are painted with.
const Rgb kSystemColours[16] = {{0, 0, 0},       {128, 0, 0},   {0, 128, 0},   {128, 128, 0},
                                {0, 0, 128},     {128, 0, 128}, {0, 128, 128}, {192, 192, 192},
                                {128, 128, 128}, {255, 0, 0},   {0, 255, 0},   {255, 255, 0},
                                {0, 0, 255},     {255, 0, 255}, {0, 255, 255}, {255, 255, 255}};

// Dark styles: light strokes on dark faces; the background stays.
uint8_t Darken(uint8_t c) {
    // Indexed by the old colour. Entries 4, 6, 12 and 14 all become Aqua, the colour Strip looks
    // for in a dark picture of 256 colours.
    static const uint8_t kDark[16] = {White, Red, Lime, Yellow, Aqua, Fuchsia, Aqua, Gray,
                                      Silver, Red, Lime, Yellow, Aqua, Fuchsia, Aqua, Gray};
    return c < 16 ? kDark[c] : c;
}

// Disabled glyphs keep their shape in two greys: dark colours gray, light ones silver.
uint8_t Disabled(uint8_t c) {
    const Rgb& rgb = kSystemColours[c & 15];
    // Brightness with weights that add up to 100, hence the threshold of 128 * 100. Pure red gives
    // 7650 and turns Gray, pure green gives 15045 and turns Silver.
    return rgb.r * 30 + rgb.g * 59 + rgb.b * 11 >= 128 * 100 ? Silver : Gray;
}

// A picture of palette indices, rows from the top.
struct Picture {
    int width, height, bits;
    // One byte per pixel even for 4-bit pictures; Dib does the packing.
    std::vector<uint8_t> pixels;
    std::vector<Rgb> palette;
    Picture(int w, int h, int b) : width(w), height(h), bits(b), pixels(static_cast<size_t>(w) * h, kBackground) {
        palette.assign(kSystemColours, kSystemColours + 16);
        // The 16 system colours plus 240 blues fill all 256 entries. The first ramp starts at
        // index 16, the second at 136; Strip relies on both numbers.
        if (bits == 8) {
            // Two ramps of blues for the pictures of 256 colours: dark to light, light to pale.
            for (int i = 0; i < 240; ++i) {
                const int t = i % 120;
                palette.push_back(i < 120 ? Rgb{0, static_cast<uint8_t>(t), static_cast<uint8_t>(100 + t)}
                                          : Rgb{static_cast<uint8_t>(60 + t), static_cast<uint8_t>(140 + t), 255});
            }
        }
    }
    // The cell's drawing at its place; its bottom-left pixel always shows the background.
    void Put(const Painter& cell, int left, int top, bool dark, bool disabled) {
        // The cell must fit inside the picture, as nothing is clipped. Background pixels skip the
        // recolouring, which would otherwise turn them into a visible colour.
        for (int y = 0; y < cell.Size(); ++y)
            for (int x = 0; x < cell.Size(); ++x) {
                uint8_t c = cell.At(x, y);
                if (c != kBackground) {
                    if (disabled) c = Disabled(c);
                    else if (dark) c = Darken(c);
                }
                if (x == 0 && y == cell.Size() - 1) c = kBackground;
                pixels[static_cast<size_t>(top + y) * width + left + x] = c;
            }
    }
    // Lays out a 40-byte info header, the palette and the rows, without the file header that a
    // .bmp needs in front.
    std::vector<uint8_t> Dib() const {
        std::vector<uint8_t> out;
        auto put32 = [&](uint32_t v) {
            for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
        };
        // Rows are padded to a multiple of 4 bytes: 48 pixels of 4 bits take 24 bytes, 128 pixels
        // of 8 bits take 128.
        const size_t stride = ((static_cast<size_t>(width) * bits + 31) / 32) * 4;
        put32(40);
        put32(static_cast<uint32_t>(width));
        // A positive height means the bottom row comes first, which is why the pixel loop below
        // runs upwards.
        put32(static_cast<uint32_t>(height));
        put32(1u | (static_cast<uint32_t>(bits) << 16));  // planes, bits per pixel
        put32(0);
        put32(static_cast<uint32_t>(stride * height));
        put32(2835);  // 72 dots per inch
        put32(2835);
        put32(static_cast<uint32_t>(palette.size()));
        put32(0);
        for (const Rgb& c : palette) {
            // Palette entries are stored blue first, with a zero byte as filler.
            out.push_back(c.b);
            out.push_back(c.g);
            out.push_back(c.r);
            out.push_back(0);
        }
        for (int y = height - 1; y >= 0; --y) {
            std::vector<uint8_t> row(stride, 0);
            for (int x = 0; x < width; ++x) {
                const uint8_t c = pixels[static_cast<size_t>(y) * width + x];
                // With 4 bits the left pixel of each pair goes into the high half of the byte, so
                // indices must stay below 16 there.
                if (bits == 8) row[x] = c;
                else row[x / 2] |= static_cast<uint8_t>(x % 2 ? c : c << 4);
            }
            out.insert(out.end(), row.begin(), row.end());
        }
        return out;
    }
};

struct Resource {
    std::string name;
    std::vector<uint8_t> dib;
};

// The normal glyph fills the left half and the disabled one the right, giving 48 by 24 pixels.
Picture Strip(const Glyph& glyph, bool dark, int bits) {
    Painter cell(kButton);
    glyph.draw(cell);
    Picture strip(2 * kButton, kButton, bits);
    strip.Put(cell, 0, 0, dark, false);
    strip.Put(cell, kButton, 0, dark, true);
    if (bits == 8) {
        // The badge's face in a ramp from top to bottom.
        for (int y = 0; y < kButton; ++y)
            for (int x = 0; x < kButton; ++x) {
                uint8_t& c = strip.pixels[static_cast<size_t>(y) * strip.width + x];
                // Each row moves four palette entries on: rows 0 to 23 use 16 to 108 in the light
                // style and 136 to 228 in the dark one, so each stays inside its own ramp. The
                // disabled half holds greys and is not affected.
                if (c == (dark ? Aqua : Navy)) c = static_cast<uint8_t>((dark ? 136 : 16) + y * 4);
            }
    }
    return strip;
}

Picture MenuIcons(bool dark) {
    Picture menu(kMenuColumns * kMenu, kMenuRows * kMenu, 8);
    const auto& glyphs = ButtonGlyphs();
    // A glyph's place follows from its position in the list: number 10 lands in column 2, row 1,
    // at pixel (32, 16). The sheet has 56 cells, and glyphs beyond that are left out.
    for (size_t i = 0; i < glyphs.size() && i < kMenuColumns * kMenuRows; ++i) {
        Painter cell(kMenu);
        glyphs[i].draw(cell);
        menu.Put(cell, static_cast<int>(i % kMenuColumns) * kMenu, static_cast<int>(i / kMenuColumns) * kMenu, dark,
                 false);
    }
    return menu;
}

std::vector<Resource> AllResources() {
    std::vector<Resource> all;
    for (const Glyph& glyph : ButtonGlyphs()) {
        const int bits = std::string(glyph.stem) == "TVX" ? 8 : 4;
        const std::string name = std::string("BTL_ICON2_") + glyph.stem;
        all.push_back({name, Strip(glyph, false, bits).Dib()});
        all.push_back({name + "_DARK", Strip(glyph, true, bits).Dib()});
    }
    all.push_back({"BTL_MENU_ICONS", MenuIcons(false).Dib()});
    all.push_back({"BTL_MENU_ICONS_DARK", MenuIcons(true).Dib()});
    return all;
}

bool WriteSource(const std::string& path, const std::vector<Resource>& all) {
    std::ofstream out(path);
    out << "// Written by tools/draw_icons from its drawings while building.\n"
           "#include \"platform/win/Resources.h\"\n";
    int n = 0;
    for (const Resource& r : all) {
        out << "\nZENTA_RESOURCE(kIcon" << n++ << ", u\"" << r.name << "\", kRtBitmap";
        // The separator precedes each value, so the first one also closes the macro's name
        // arguments with a comma. The cast to int prints numbers; a uint8_t would be written as a
        // character.
        for (size_t i = 0; i < r.dib.size(); ++i) out << (i % 32 ? "," : ",\n    ") << static_cast<int>(r.dib[i]);
        out << ")\n";
    }
    return static_cast<bool>(out);
}

// The folder must already exist, since opening a file does not create it. The first failure stops
// the loop and leaves the files written so far.
bool WriteFiles(const std::string& folder, const std::vector<Resource>& all) {
    for (const Resource& r : all) {
        std::ofstream out(folder + "/" + r.name + ".bmp", std::ios::binary);
        const uint32_t size = static_cast<uint32_t>(14 + r.dib.size());
        // Reads the palette size back from bytes 32 and 33 of the info header, where Dib put it.
        // With 16 colours the pixels start at 14 + 40 + 64 = 118, with 256 at 1078.
        const uint32_t colours = r.dib[32] | (r.dib[33] << 8);
        const uint32_t offset = 14 + 40 + colours * 4;
        // Three bytes are enough for the size: the largest picture, the menu sheet, makes a file
        // of 15414 bytes.
        const uint8_t header[14] = {'B', 'M', static_cast<uint8_t>(size), static_cast<uint8_t>(size >> 8),
                                    static_cast<uint8_t>(size >> 16), 0, 0, 0, 0, 0,
                                    static_cast<uint8_t>(offset), static_cast<uint8_t>(offset >> 8), 0, 0};
        out.write(reinterpret_cast<const char*>(header), sizeof header);
        out.write(reinterpret_cast<const char*>(r.dib.data()), static_cast<std::streamsize>(r.dib.size()));
        if (!out) return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2 || argc > 3) {
        std::fprintf(stderr, "usage: draw_icons OUTPUT.cpp [FOLDER]\n");
        return 2;
    }
    // Everything is drawn before the output file is opened. Exit code 2 means wrong usage, 1 a
    // failed write.
    const std::vector<Resource> all = AllResources();
    if (!WriteSource(argv[1], all)) {
        std::fprintf(stderr, "draw_icons: cannot write %s\n", argv[1]);
        return 1;
    }
    if (argc == 3 && !WriteFiles(argv[2], all)) {
        std::fprintf(stderr, "draw_icons: cannot write the pictures into %s\n", argv[2]);
        return 1;
    }
    return 0;
}
