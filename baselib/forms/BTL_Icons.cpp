/*
 * Maps icon values to bitmap resources of the module and loads them. A stem from the table gets
 * the common prefix, then the style variant, then upper case, and the resulting name is loaded
 * from the module that contains this code. The two image lists are separate from that path: each
 * is created once and then shared.
 */
#include "baselib/forms/BTL_Icons.h"

#include "baselib/forms/Ctl_imagelist.h"
#include "baselib/system/Vs_utilities.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/Bitmap.h"
#include "platform/vcl/SysUtils.h"
#include "platform/win/Kernel32.h"

namespace BTL {

namespace {

// Indexed by EIcon; most stems are the value's name.
const char16_t* const kStems[kIconCount] = {
    u"",
    u"Dup",
    u"Filter",
    u"AddFieldFilter_AND",
    u"AddFieldFilter_OR",
    u"DelLastFieldFilter",
    u"ClearFilter",
    u"Sort_Edit",
    u"Sort_AddAndEdit",
    u"Sort_ASC",
    u"Sort_DESC",
    u"Sort_Remove",
    u"Sort_Clear",
    u"Find",
    u"Find_Repeat",
    u"Set_Column_Values",
    u"Count_Records",
    u"Action",
    u"DB_Start_Transaction",
    u"DB_Commit",
    u"DB_Rollback",
    u"Ellipsis",
    u"Clear",
    u"Open",
    u"Red_Open",
    u"Save",
    u"save_As",
    u"Calculate",
    u"Options",
    u"Check",
    u"Refresh",
    u"Sum",
    u"EditFont",
    u"EditColor",
    u"Arrow_Down",
    u"Arrow_Up",
    u"Flash",
    u"Flash2",
    u"Clipboard_Cut",
    u"Clipboard_Copy",
    u"Clipboard_Paste",
    u"Clipboard_Delete",
    u"Preview",
    u"Print",
    u"Table",
    u"Red_Table",
    u"Open_Table",
    u"Open_Red_Table",
    u"Filter_Table",
    u"Filter_Red_Table",
    u"Tvx",
};

const char16_t kPrefix[] = u"BTL_ICON2_";
const int kHere = 0;

// The address of a constant in this module identifies the module, so the resources are found even
// when this code sits in a library and not in the program itself.
HINSTANCE ModuleInstance() { return static_cast<HINSTANCE>(ModuleOfAddress(&kHere)); }

int LoadNamed(TBitmap* bitmap, EIcon icon, const UnicodeString& name) {
    // None has an empty stem and so no resource of its own; it is answered before the name is
    // used.
    if (icon == EIcon::None) {
        bitmap->SetSize(0, 0);
        return 1;
    }
    bitmap->LoadFromResourceName(ModuleInstance(), AnsiUpperCase(name));
    if (bitmap->GetWidth() == 0 || bitmap->GetHeight() == 0) return 1;
    // Glyphs are square and side by side, so a 48 x 24 strip holds 2. The test above keeps a zero
    // height out of the division.
    return bitmap->GetWidth() / bitmap->GetHeight();
}

}  // namespace

UnicodeString GetIconStem(EIcon icon) {
    // The value is the table index, so the stems must stay in the order of EIcon; 51 and above
    // give an empty stem.
    const auto i = static_cast<unsigned>(icon);
    return i < kIconCount ? UnicodeString(kStems[i]) : UnicodeString();
}

UnicodeString GetIconResourceName(EIcon icon) {
    return AnsiUpperCase(VclStyles::BuildMasterStyleResourceName(kPrefix + GetIconStem(icon)));
}

int LoadIconFromResource(TBitmap* bitmap, EIcon icon) { return LoadNamed(bitmap, icon, GetIconResourceName(icon)); }

int LoadIconFromResource(TBitmap* bitmap, EIcon icon, bool dark) {
    const UnicodeString name = VclStyles::BuildMasterStyleResourceName(kPrefix + GetIconStem(icon),
                                                                       dark ? VclStyles::Dark : VclStyles::Light);
    return LoadNamed(bitmap, icon, AnsiUpperCase(name));
}

namespace {

TCTL_ImageList* SharedList(const char16_t* resourceName) {
    // Application is the owner and frees the list, so callers must not delete it.
    auto* list = new TCTL_ImageList(Application, resourceName);
    list->SetDrawingStyle(dsTransparent);
    return list;
}

}  // namespace

TCTL_ImageList* GetIconsImageList() {
    // The static is initialised on the first call only; later calls return the same list.
    static TCTL_ImageList* const list = SharedList(TCTL_ImageList::kBtlIcons);
    return list;
}

TCTL_ImageList* GetIcons16x16ImageList() {
    static TCTL_ImageList* const list = SharedList(u"BTL_MENU_ICONS");
    return list;
}

}  // namespace BTL
