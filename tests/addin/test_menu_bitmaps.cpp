// The pictures of the add-in's menu items: bitmaps carried as resources of the library, loaded
// into the platform menu items that the host keeps for the sub-items.
#include <map>
#include <memory>

#include "addin/VARN_M_CAddIn.h"
#include "host/AddInHostFixture.h"
#include "host/HostFunctions.h"
#include "platform/vcl/Bitmap.h"
#include "platform/vcl/Menus.h"
#include "platform/win/Kernel32.h"
#include "platform/win/Resources.h"

namespace {

// The host's platform menu items, one per item handle asked for.
std::map<intptr_t, std::unique_ptr<TMenuItem>>& HostMenuItems() {
    // The items are held by pointer, so the address handed to the add-in for a handle stays valid
    // while later handles are added to the map.
    static std::map<intptr_t, std::unique_ptr<TMenuItem>> items;
    return items;
}
// The first request for a handle inserts an empty entry and fills it; later requests return that
// same item. The map therefore also records which handles were asked for, and the test below walks
// it.
void* GetMenuItemOfHost(intptr_t handle) {
    auto& item = HostMenuItems()[handle];
    if (!item) item = std::make_unique<TMenuItem>();
    return item.get();
}

// The library is found by an address inside it, so no file name is needed. Lookups must name this
// module, as the test program is a module of its own without these bitmaps.
HMODULE AddInModule() { return ModuleOfAddress(reinterpret_cast<const void*>(&VARN_M::CAddIn::Instance)); }

class MenuBitmaps : public AddInHostFixture {
protected:
    // This hides the base class's static function of the same name, so the base setup has to be
    // called explicitly. The registration must be in place before a test calls Init.
    static void SetUpTestSuite() {
        AddInHostFixture::SetUpTestSuite();
        // This host hands out platform menu items, as the real one does.
        host::RegisterFunction("CMenuItem", "GetMenuItem", host::AsFunction(&GetMenuItemOfHost));
    }
    static void TearDownTestSuite() { HostMenuItems().clear(); }
};

TEST_F(MenuBitmaps, EverySubItemGetsThePictureOfItsCommand) {
    // Init is what makes the add-in ask for its menu items and load their pictures; everything
    // checked below is a side effect of this call.
    session->EntryAs<void (*)(void*)>("AAddIn", "Init")(session->AddInObject());
    auto getCommand = reinterpret_cast<int32_t (*)(intptr_t)>(host::FindFunction("CMenuItem", "GetCommand"));
    ASSERT_NE(getCommand, nullptr);
    const std::map<int, const char16_t*> pictures = {
        {201, u"BMP_INFO"}, {202, u"BMP_HINTS"}, {203, u"BMP_MANUAL"}, {204, u"BMP_HELP"}};
    std::map<int, int> perCommand;
    for (const auto& [handle, item] : HostMenuItems()) {
        const int command = getCommand(handle);
        // An assertion rather than an expectation: an unknown command would make `pictures.at`
        // throw further down.
        ASSERT_TRUE(pictures.count(command)) << "a picture asked for command " << command;
        ++perCommand[command];
        ASSERT_TRUE(item->HasBitmap()) << command;
        EXPECT_EQ(item->GetBitmap()->GetWidth(), 16);
        EXPECT_EQ(item->GetBitmap()->GetHeight(), 16);
        // All four pictures have the same size, so only comparing the bytes with a fresh load
        // shows that two were swapped.
        TBitmap expected;
        expected.LoadFromResourceName(AddInModule(), pictures.at(command));
        EXPECT_EQ(item->GetBitmap()->Dib(), expected.Dib()) << "command " << command << " has the picture of another";
    }
    // Comparing whole maps also catches a missing command, and an empty host map if Init asked for
    // no item at all.
    EXPECT_EQ(perCommand, (std::map<int, int>{{201, 3}, {202, 3}, {203, 3}, {204, 3}})) << "three menus, four sub-items each";
}

TEST(Resources, FoundByModuleNameWithoutCaseAndType) {
    const HMODULE addIn = AddInModule();
    struct Case {
        HMODULE module;
        const char16_t* name;
        LPCWSTR type;
        bool found;
        // Compared only when `found` is false.
        DWORD error;
    };
    // The type is looked up before the name: BMP_HELP exists, but asked for as RT_RCDATA it
    // reports the missing type, while BMP_NONE under RT_BITMAP reports the missing name. The last
    // case asks the test program's module, which has no bitmaps.
    const Case cases[] = {
        {addIn, u"BMP_INFO", RT_BITMAP, true, 0},
        {addIn, u"bmp_manual", RT_BITMAP, true, 0},
        {addIn, u"BMP_NONE", RT_BITMAP, false, ERROR_RESOURCE_NAME_NOT_FOUND},
        {addIn, u"BMP_HELP", RT_RCDATA, false, ERROR_RESOURCE_TYPE_NOT_FOUND},
        {ModuleOfAddress(reinterpret_cast<const void*>(&AddInModule)), u"BMP_HINTS", RT_BITMAP, false,
         ERROR_RESOURCE_TYPE_NOT_FOUND},
    };
    for (const Case& c : cases) {
        // Cleared so that an error left by an earlier case can't pass for this one's.
        SetLastError(0);
        HRSRC r = FindResourceW(c.module, c.name, c.type);
        EXPECT_EQ(r != nullptr, c.found) << UnicodeString(c.name);
        if (c.found) {
            // A 40-byte header, 16 palette entries of 4 bytes and 16 rows of 8 bytes (16 pixels at
            // 4 bits) give 232 bytes. The resource holds no bitmap file header.
            EXPECT_EQ(SizeofResource(c.module, r), 40u + 16 * 4 + 16 * 8) << UnicodeString(c.name);
            EXPECT_NE(LockResource(LoadResource(c.module, r)), nullptr);
        } else {
            EXPECT_EQ(GetLastError(), c.error) << UnicodeString(c.name);
        }
    }
    TBitmap bitmap;
    EXPECT_THROW(bitmap.LoadFromResourceName(addIn, u"BMP_NONE"), EResNotFound);
    EXPECT_TRUE(bitmap.GetEmpty());
}

TEST(Bitmaps, OnlyWholeUncompressedBitmapsAreTaken) {
    HRSRC r = FindResourceW(AddInModule(), u"BMP_INFO", RT_BITMAP);
    ASSERT_NE(r, nullptr);
    const auto* good = static_cast<const unsigned char*>(LockResource(LoadResource(AddInModule(), r)));
    // A copy that the cases can alter, since the resource itself belongs to the loaded module.
    const std::vector<unsigned char> bytes(good, good + SizeofResource(AddInModule(), r));
    struct Case {
        const char* what;
        size_t offset;       // byte changed, or the length kept when `truncate`
        unsigned char value;
        bool truncate;
    };
    // Each offset is a field of the 40-byte header, stored low byte first. Setting byte 1 to 0x7F
    // turns the header size 0x28 into 0x7F28, or 32552, far more than the 232 bytes there are;
    // byte 32 asks for 17 colours where four bits allow 16.
    const Case cases[] = {
        {"no header", 20, 0, true},
        {"pixels cut short", bytes.size() - 1, 0, true},
        {"header size beyond the data", 1, 0x7F, false},
        {"zero width", 4, 0, false},
        {"three bits a pixel", 14, 3, false},
        {"compressed", 16, 2, false},
        {"two planes", 12, 2, false},
        {"more colours than four bits hold", 32, 17, false},
    };
    for (const Case& c : cases) {
        std::vector<unsigned char> bad = bytes;
        if (c.truncate)
            bad.resize(c.offset);
        else
            bad[c.offset] = c.value;
        TBitmap bitmap;
        // The good picture goes in first, so that the check after the failed load can tell
        // "unchanged" from "emptied".
        bitmap.LoadFromDib(bytes.data(), bytes.size());
        EXPECT_THROW(bitmap.LoadFromDib(bad.data(), bad.size()), EInvalidGraphic) << c.what;
        EXPECT_EQ(bitmap.Dib(), bytes) << c.what << ": a failed load keeps the picture it had";
    }
    // Top-down rows (a negative height) are a bitmap too.
    std::vector<unsigned char> topDown = bytes;
    // The height is a signed 32-bit field at offset 8, and -16 is 0xFFFFFFF0, stored as F0 FF FF
    // FF. The bitmap must report it as 16, without the sign.
    topDown[8] = 0xF0, topDown[9] = topDown[10] = topDown[11] = 0xFF;  // -16
    TBitmap bitmap;
    bitmap.LoadFromDib(topDown.data(), topDown.size());
    EXPECT_EQ(bitmap.GetHeight(), 16);
    EXPECT_EQ(bitmap.GetBitCount(), 4);
}

}  // namespace
