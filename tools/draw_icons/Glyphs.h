// The drawings of the library's icons, by the upper-case stem of their resource names.
#pragma once

#include <cstddef>
#include <vector>

#include "Painter.h"

namespace draw_icons {

struct Glyph {
    const char* stem;
    void (*draw)(Painter&);
};

// The button icons in the order of their values (1 to 50), then the filter strips that no value
// names.
const std::vector<Glyph>& ButtonGlyphs();
// How many of ButtonGlyphs are the valued icons.
constexpr size_t kValuedIcons = 50;

}  // namespace draw_icons
