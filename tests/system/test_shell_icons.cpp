// Dropped files, document associations and icons of files, on real files in a folder mapped
// as drive C: and the test program's own registry.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "baselib/system/WIN_Icon.h"
#include "baselib/system/WIN_Shell.h"
#include "baselib/system/Win_exception.h"
#include "platform/vcl/Controls.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Icons.h"
#include "platform/vcl/StringList.h"
#include "platform/win/Kernel32.h"
#include "platform/win/Registry.h"
#include "platform/win/ShellDrop.h"
#include "support/TempFolder.h"

namespace {

namespace fs = std::filesystem;

void SetClassValue(const std::u16string& key, const std::u16string& value) {
    HKEY h = nullptr;
    ASSERT_EQ(RegCreateKeyExW(HKEY_CLASSES_ROOT, key.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &h, nullptr),
              ERROR_SUCCESS);
    ASSERT_EQ(RegSetValueExW(h, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                             static_cast<DWORD>((value.size() + 1) * sizeof(char16_t))),
              ERROR_SUCCESS);
    RegCloseKey(h);
}

// An icon file: the header, one 16-byte entry per image side, then the image bytes.
std::string IconFile(const std::vector<int>& sides, bool truncated = false) {
    std::string s = {0, 0, 1, 0, static_cast<char>(sides.size()), 0};
    const uint32_t each = 40;
    uint32_t offset = static_cast<uint32_t>(6 + 16 * sides.size());
    for (int side : sides) {
        std::string e(16, '\0');
        e[0] = static_cast<char>(side == 256 ? 0 : side);
        e[1] = e[0];
        for (int i = 0; i < 4; ++i) e[8 + i] = static_cast<char>((each >> (8 * i)) & 0xFF);
        for (int i = 0; i < 4; ++i) e[12 + i] = static_cast<char>((offset >> (8 * i)) & 0xFF);
        s += e;
        offset += each;
    }
    s += std::string(each * sides.size() - (truncated ? 1 : 0), '\x55');
    return s;
}

class Shell : public ::testing::Test {
protected:
    void SetUp() override {
        fs::create_directories(c_ / "Tools");
        Write("doc.zdoc", "document");
        Write("Tools/viewer.exe", IconFile({16, 32, 48}));
        SetClassValue(u".zdoc", u"Zenta.Document");
        SetClassValue(u"Zenta.Document\\shell\\open\\command", u"\"C:\\Tools\\viewer.exe\" \"%1\"");
        SetClassValue(u".zplain", u"Zenta.Plain");
        SetClassValue(u"Zenta.Plain\\shell\\open\\command", u"C:\\Tools\\plain.exe %1");
    }
    void TearDown() override {
        for (const char16_t* k : {u".zdoc", u"Zenta.Document", u".zplain", u"Zenta.Plain"})
            RegDeleteTreeW(HKEY_CLASSES_ROOT, k);
    }
    void Write(const std::string& name, const std::string& body) {
        std::ofstream(c_ / name, std::ios::binary) << body;
    }
    testing_support::TempFolder c_;
};

TEST_F(Shell, DroppedFilesFillTheListInTheShellsOrderAndTheDropIsReleased) {
    TWinControl target;
    DragAcceptFiles(target.GetHandle(), TRUE);
    const std::vector<std::u16string> files = {u"C:\\b.txt", u"C:\\a folder\\a.txt", u"Z:\\tmp\\c"};
    HDROP drop = shell::DropFiles(target.GetHandle(), files);
    ASSERT_NE(drop, nullptr);
    TStringList list;
    list.Add(u"old entry");
    WIN::DragQueryFiles(drop, &list);
    ASSERT_EQ(list.Count(), 3);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(list.Strings(i), UnicodeString(files[static_cast<size_t>(i)])) << i;
    EXPECT_FALSE(shell::DropIsOpen(drop));
    EXPECT_EQ(DragQueryFileW(drop, 0xFFFFFFFFu, nullptr, 0), 0u) << "a released drop answers nothing";
    DragAcceptFiles(target.GetHandle(), FALSE);
    EXPECT_EQ(shell::DropFiles(target.GetHandle(), files), nullptr);
}

TEST_F(Shell, TheAssociatedProgramComesFromTheDocumentsFileType) {
    EXPECT_EQ(WIN::FindExecutableW(u"C:\\doc.zdoc"), u"C:\\Tools\\viewer.exe");
    Write("other.zplain", "x");
    EXPECT_EQ(WIN::FindExecutableW(u"C:\\other.zplain"), u"C:\\Tools\\plain.exe") << "an unquoted command";
    EXPECT_EQ(WIN::FindExecutableW(u"C:\\Tools\\viewer.exe"), u"C:\\Tools\\viewer.exe") << "a program is its own";
    Write("UPPER.ZDOC", "x");
    EXPECT_EQ(WIN::FindExecutableW(u"C:\\UPPER.ZDOC"), u"C:\\Tools\\viewer.exe") << "extensions without case";

    struct Case {
        const char16_t* file;
        unsigned long code;
    };
    Write("orphan.qqq", "x");
    Write("noext", "x");
    const Case failures[] = {{u"C:\\missing.zdoc", 2}, {u"C:\\orphan.qqq", 31}, {u"C:\\noext", 31},
                             {u"C:\\nofolder\\x.zdoc", 3}};
    for (const auto& c : failures) {
        try {
            WIN::FindExecutableW(c.file);
            ADD_FAILURE() << "nothing raised for " << UnicodeString(c.file);
        } catch (const WIN::XWinError& e) {
            EXPECT_EQ(e.ErrorCode, c.code) << UnicodeString(c.file);
            EXPECT_FALSE(e.Message.IsEmpty());
        }
    }
}

TEST_F(Shell, IconsComeFromIconFilesWithTheirLargeAndSmallImages) {
    Write("app.ico", IconFile({48, 16, 32}));
    Write("broken.ico", IconFile({16, 32}, true));
    Write("text.txt", "not an icon at all");
    EXPECT_EQ(reinterpret_cast<uintptr_t>(WIN::ExtractIconW(u"C:\\app.ico", 0xFFFFFFFFu)), 1u) << "one icon";
    EXPECT_EQ(WIN::ExtractIconExW(u"C:\\app.ico", -1, nullptr, nullptr, 0), 1u);

    HICON large = WIN::ExtractIconW(u"C:\\app.ico", 0);
    HICON small = WIN::ExtractSmallIcon(u"C:\\app.ico");
    shell::IconInfo info;
    ASSERT_TRUE(shell::GetIconInfo(large, info));
    EXPECT_EQ(info.width, 32);
    EXPECT_EQ(info.file, u"C:\\app.ico");
    ASSERT_TRUE(shell::GetIconInfo(small, info));
    EXPECT_EQ(info.width, 16);
    EXPECT_TRUE(DestroyIcon(large));
    EXPECT_TRUE(DestroyIcon(small));
    EXPECT_FALSE(DestroyIcon(large)) << "destroyed once";

    HICON pair[2] = {};
    EXPECT_EQ(WIN::ExtractIconExW(u"C:\\app.ico", 0, &pair[0], &pair[1], 1), 1u);
    EXPECT_TRUE(DestroyIcon(pair[0]));
    EXPECT_TRUE(DestroyIcon(pair[1]));

    const char16_t* none[] = {u"C:\\broken.ico", u"C:\\text.txt", u"C:\\missing.ico"};
    for (const char16_t* f : none) {
        EXPECT_EQ(WIN::ExtractIconW(f, 0), nullptr) << UnicodeString(f);
        EXPECT_EQ(WIN::ExtractSmallIcon(f), nullptr) << UnicodeString(f);
        EXPECT_EQ(reinterpret_cast<uintptr_t>(WIN::ExtractIconW(f, 0xFFFFFFFFu)), 0u) << UnicodeString(f);
    }
    EXPECT_EQ(WIN::ExtractIconW(u"C:\\app.ico", 1), nullptr) << "an icon file holds one icon";
    HICON narrow = WIN::ExtractIconA("C:\\app.ico", 0);
    EXPECT_NE(narrow, nullptr);
    DestroyIcon(narrow);
}

TEST_F(Shell, ADocumentWithoutIconsShowsTheIconOfItsProgram) {
    uint16_t index = 3;
    HICON icon = WIN::ExtractAssociatedIconW(u"C:\\doc.zdoc", index);
    shell::IconInfo info;
    ASSERT_TRUE(shell::GetIconInfo(icon, info));
    EXPECT_EQ(info.file, u"C:\\Tools\\viewer.exe");
    EXPECT_EQ(index, 0);
    DestroyIcon(icon);
    index = 0;
    Write("own.zdoc", IconFile({16}));
    icon = WIN::ExtractAssociatedIconW(u"C:\\own.zdoc", index);
    ASSERT_TRUE(shell::GetIconInfo(icon, info));
    EXPECT_EQ(info.file, u"C:\\own.zdoc") << "its own icon first";
    DestroyIcon(icon);
    Write("orphan.qqq", "x");
    EXPECT_EQ(WIN::ExtractAssociatedIconW(u"C:\\orphan.qqq", index), nullptr);
}

TEST_F(Shell, ASmallIconIsDrawnIntoTheTopLeftSquareWithItsMarkPixel) {
    Write("app.ico", IconFile({16, 32}));
    HICON icon = WIN::ExtractSmallIcon(u"C:\\app.ico");
    TBitmap bitmap;
    bitmap.SetSize(32, 32);
    WIN::DrawSmalIcon(&bitmap, icon, clYellow);
    EXPECT_EQ(bitmap.GetWidth(), 32);
    EXPECT_EQ(bitmap.GetHeight(), 32);
    const auto& ops = bitmap.Canvas()->Ops();
    ASSERT_EQ(ops.size(), 3u);
    EXPECT_EQ(ops[0].kind, TCanvasOp::FillRect);
    EXPECT_EQ(ops[0].brushColor, clYellow);
    EXPECT_EQ(ops[1].kind, TCanvasOp::Draw);
    EXPECT_EQ(ops[1].text, u"icon:C:\\app.ico");
    EXPECT_EQ(ops[2].kind, TCanvasOp::Pixel);
    EXPECT_EQ(ops[2].pixelColor, 1);
    EXPECT_EQ(ops[2].rect.Left, 0);
    EXPECT_EQ(ops[2].rect.Top, 15);
    for (const auto& op : ops) {
        EXPECT_GE(op.rect.Left, 0);
        EXPECT_GE(op.rect.Top, 0);
        EXPECT_LE(op.rect.Right, 16);
        EXPECT_LE(op.rect.Bottom, 16);
    }

    TBitmap empty;
    WIN::DrawSmalIcon(&empty, icon, clWhite);
    EXPECT_EQ(empty.GetWidth(), 16);
    EXPECT_EQ(empty.GetHeight(), 16);
    DestroyIcon(icon);
    EXPECT_THROW(WIN::DrawSmalIcon(&empty, icon, clWhite), WIN::XLastError) << "a destroyed icon";
    SetLastError(0);
}

TEST_F(Shell, AnIconObjectOwnsItsHandleAndAnImageShowsIt) {
    Write("app.ico", IconFile({16, 32}));
    HICON first = WIN::ExtractIconW(u"C:\\app.ico", 0);
    HICON second = WIN::ExtractSmallIcon(u"C:\\app.ico");
    TImage image;
    image.SetAutoSize(true);
    {
        TIcon icon;
        EXPECT_TRUE(icon.Empty());
        ShowIcon(&image, icon);
        EXPECT_FALSE(image.HasPicture());
        icon.SetHandle(first);
        EXPECT_EQ(icon.GetWidth(), 32);
        ShowIcon(&image, icon);
        EXPECT_EQ(image.GetPictureName(), u"icon:C:\\app.ico");
        EXPECT_EQ(image.GetWidth(), 32);
        icon.SetHandle(second);
        shell::IconInfo info;
        EXPECT_FALSE(shell::GetIconInfo(first, info)) << "the icon held before is destroyed";
        EXPECT_EQ(icon.GetHeight(), 16);
    }
    shell::IconInfo info;
    EXPECT_FALSE(shell::GetIconInfo(second, info)) << "destroyed with the object";

    HICON kept = WIN::ExtractIconW(u"C:\\app.ico", 0);
    {
        TIcon icon;
        icon.SetHandle(kept);
        EXPECT_EQ(icon.ReleaseHandle(), kept);
        EXPECT_TRUE(icon.Empty());
    }
    EXPECT_TRUE(DestroyIcon(kept)) << "a released handle is the caller's";
}

}  // namespace
