// The library's button icons: each a bitmap strip of the module (normal and disabled glyph side by
// side) with a "_DARK" twin for dark master styles, and the two shared image lists built from them.
#pragma once

#include <cstdint>

#include "platform/vcl/UnicodeString.h"

class TBitmap;
class TCTL_ImageList;

namespace BTL {

enum class EIcon : uint8_t {
    None = 0,
    Dup = 1,
    Filter = 2,
    AddFieldFilter_AND = 3,
    AddFieldFilter_OR = 4,
    DelLastFieldFilter = 5,
    ClearFilter = 6,
    Sort_Edit = 7,
    Sort_AddAndEdit = 8,
    Sort_ASC = 9,
    Sort_DESC = 10,
    Sort_Remove = 11,
    Sort_Clear = 12,
    Find = 13,
    FindRepeat = 14,
    SetColValues = 15,
    CountRecords = 16,
    Action = 17,
    StartTransaction = 18,
    Commit = 19,
    Rollback = 20,
    Ellipsis = 21,
    Clear = 22,
    Open = 23,
    RedOpen = 24,
    Save = 25,
    SaveAs = 26,
    Calculate = 27,
    Options = 28,
    Check = 29,
    Refresh = 30,
    Sum = 31,
    EditFont = 32,
    EditColor = 33,
    ArrowDown = 34,
    ArrowUp = 35,
    Flash = 36,
    Flash2 = 37,
    ClipboardCut = 38,
    ClipboardCopy = 39,
    ClipboardPaste = 40,
    ClipboardDelete = 41,
    Preview = 42,
    Print = 43,
    Table = 44,
    RedTable = 45,
    OpenTable = 46,
    OpenRedTable = 47,
    FilterTable = 48,
    FilterRedTable = 49,
    Tvx = 50,
};
constexpr int kIconCount = 51;

// The stem of an icon's resource names; empty for None and for values outside the set.
UnicodeString GetIconStem(EIcon icon);
// "BTL_ICON2_" + stem in the variant of the current master style, upper case.
UnicodeString GetIconResourceName(EIcon icon);
// Loads the icon's strip into the bitmap and answers the number of glyphs in it (1 for None,
// which empties the bitmap). A missing resource raises EResNotFound.
int LoadIconFromResource(TBitmap* bitmap, EIcon icon);
// The same in the light or dark variant, whatever master style is current.
int LoadIconFromResource(TBitmap* bitmap, EIcon icon, bool dark);

// All button icons at 24 x 24 and the menu icons at 16 x 16; made on first use, owned by the
// application object, and following the master style by themselves.
TCTL_ImageList* GetIconsImageList();
TCTL_ImageList* GetIcons16x16ImageList();

}  // namespace BTL
