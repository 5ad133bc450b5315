// Dropped files, document associations and icons of files, on real files in a folder mapped
// as drive C: and the test program's own registry.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "baselib/system/WIN_Icon.h"
#include "baselib/system/WIN_Shell.h"
#include "baselib/system/Win_exception.h"
#include "platform/vcl/Controls.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Bitmap.h"
#include "platform/vcl/Exceptions.h"
#include "platform/vcl/Icons.h"
#include "platform/vcl/StringList.h"
#include "platform/win/Kernel32.h"
#include "platform/win/Registry.h"
#include "platform/win/Resources.h"
#include "platform/win/Shell.h"
#include "platform/win/ShellDrop.h"
#include "support/ClassAssociation.h"
#include "support/IconBytes.h"
#include "support/TempFolder.h"

namespace {

namespace fs = std::filesystem;

using testing_support::SetClassValue;
using testing_support::IconFileBytes;

// Sets up two document types that differ in how their command is written: .zdoc has a quoted
// program path and .zplain a bare one. Tests add their own files under c_ and address them as C:\.
class Shell : public ::testing::Test {
protected:
    void SetUp() override {
        fs::create_directories(c_ / "Tools");
        Write("doc.zdoc", "document");
        // The viewer consists of icon file bytes, so it cannot really run, but icons can be taken
        // from it when a document has none.
        Write("Tools/viewer.exe", IconFileBytes({16, 32, 48}));
        // An association takes two steps: the extension names a class, and the class's key holds
        // the open command. Both must be there for a program to be found.
        SetClassValue(u".zdoc", u"Zenta.Document");
        SetClassValue(u"Zenta.Document\\shell\\open\\command", u"\"C:\\Tools\\viewer.exe\" \"%1\"");
        SetClassValue(u".zplain", u"Zenta.Plain");
        SetClassValue(u"Zenta.Plain\\shell\\open\\command", u"C:\\Tools\\plain.exe %1");
    }
    void TearDown() override {
        // The registry outlives the temporary folder, so the keys are removed here or later tests
        // would still see these types.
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
    // Only a window that accepts files can receive a drop. The last lines turn this off and expect
    // null for the same files.
    DragAcceptFiles(target.GetHandle(), TRUE);
    const std::vector<std::u16string> files = {u"C:\\b.txt", u"C:\\a folder\\a.txt", u"Z:\\tmp\\c"};
    HDROP drop = shell::DropFiles(target.GetHandle(), files);
    ASSERT_NE(drop, nullptr);
    TStringList list;
    // The old entry must be gone after the query: the list is replaced, so the count is 3 and not
    // 4.
    list.Add(u"old entry");
    WIN::DragQueryFiles(drop, &list);
    ASSERT_EQ(list.Count(), 3);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(list.Strings(i), UnicodeString(files[static_cast<size_t>(i)])) << i;
    EXPECT_FALSE(shell::DropIsOpen(drop));
    // The index 0xFFFFFFFF asks for the number of files instead of a name.
    EXPECT_EQ(DragQueryFileW(drop, 0xFFFFFFFFu, nullptr, 0), 0u) << "a released drop answers nothing";
    DragAcceptFiles(target.GetHandle(), FALSE);
    EXPECT_EQ(shell::DropFiles(target.GetHandle(), files), nullptr);
}

TEST_F(Shell, TheAssociatedProgramComesFromTheDocumentsFileType) {
    // The extension leads to Zenta.Document, whose command is cut down to the program: the quotes
    // and the "%1" argument are dropped.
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
    // Code 2 is a missing file, 3 a missing folder and 31 a file that exists but has no associated
    // program. The missing .zdoc file gives 2 although its type is known, so existence counts
    // before the association.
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
    // The sizes are deliberately out of order. The large icon must be the 32 pixel image and the
    // small one the 16 pixel image, chosen by size and not by position; taking the first would
    // give 48.
    Write("app.ico", IconFileBytes({48, 16, 32}));
    Write("broken.ico", IconFileBytes({16, 32}, true));
    Write("text.txt", "not an icon at all");
    // With the index 0xFFFFFFFF the function returns a count in place of a handle, hence the cast
    // to a number. ExtractIconExW uses -1 for the same question.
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
    // One call fills both handles and returns 1, because it counts icons and not images. Each
    // handle still has to be destroyed separately.
    EXPECT_EQ(WIN::ExtractIconExW(u"C:\\app.ico", 0, &pair[0], &pair[1], 1), 1u);
    EXPECT_TRUE(DestroyIcon(pair[0]));
    EXPECT_TRUE(DestroyIcon(pair[1]));

    // A damaged icon file, a file of another kind and a missing file are all answered alike, with
    // null and a count of 0, and nothing is raised.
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
    // The index goes both ways: it enters as 3 and comes back as 0, the position of the icon taken
    // from the program.
    uint16_t index = 3;
    HICON icon = WIN::ExtractAssociatedIconW(u"C:\\doc.zdoc", index);
    shell::IconInfo info;
    ASSERT_TRUE(shell::GetIconInfo(icon, info));
    EXPECT_EQ(info.file, u"C:\\Tools\\viewer.exe");
    EXPECT_EQ(index, 0);
    DestroyIcon(icon);
    index = 0;
    Write("own.zdoc", IconFileBytes({16}));
    icon = WIN::ExtractAssociatedIconW(u"C:\\own.zdoc", index);
    ASSERT_TRUE(shell::GetIconInfo(icon, info));
    EXPECT_EQ(info.file, u"C:\\own.zdoc") << "its own icon first";
    DestroyIcon(icon);
    // With neither an icon of its own nor a program for its type, the document gets null.
    Write("orphan.qqq", "x");
    EXPECT_EQ(WIN::ExtractAssociatedIconW(u"C:\\orphan.qqq", index), nullptr);
}

TEST_F(Shell, ASmallIconIsDrawnIntoTheTopLeftSquareWithItsMarkPixel) {
    Write("app.ico", IconFileBytes({16, 32}));
    HICON icon = WIN::ExtractSmallIcon(u"C:\\app.ico");
    TBitmap bitmap;
    bitmap.SetSize(32, 32);
    WIN::DrawSmalIcon(&bitmap, icon, clYellow);
    EXPECT_EQ(bitmap.GetWidth(), 32);
    EXPECT_EQ(bitmap.GetHeight(), 32);
    // The canvas records its operations, so the test can check their order: the background first,
    // the icon over it, and the mark pixel last so that nothing covers it.
    const auto& ops = bitmap.Canvas()->Ops();
    ASSERT_EQ(ops.size(), 3u);
    EXPECT_EQ(ops[0].kind, TCanvasOp::FillRect);
    EXPECT_EQ(ops[0].brushColor, clYellow);
    EXPECT_EQ(ops[1].kind, TCanvasOp::Draw);
    EXPECT_EQ(ops[1].text, u"icon:C:\\app.ico");
    EXPECT_EQ(ops[2].kind, TCanvasOp::Pixel);
    EXPECT_EQ(ops[2].pixelColor, 1);
    EXPECT_EQ(ops[2].rect.Left, 0);
    // The mark sits at (0, 15), the lower left corner of the 16 pixel square and not of the 32
    // pixel bitmap.
    EXPECT_EQ(ops[2].rect.Top, 15);
    // Every operation must stay inside the top left 16 by 16 square, even though the bitmap has
    // room for more.
    for (const auto& op : ops) {
        EXPECT_GE(op.rect.Left, 0);
        EXPECT_GE(op.rect.Top, 0);
        EXPECT_LE(op.rect.Right, 16);
        EXPECT_LE(op.rect.Bottom, 16);
    }

    // A bitmap without a size is brought to 16 by 16, while the one above kept its 32 by 32.
    TBitmap empty;
    WIN::DrawSmalIcon(&empty, icon, clWhite);
    EXPECT_EQ(empty.GetWidth(), 16);
    EXPECT_EQ(empty.GetHeight(), 16);
    DestroyIcon(icon);
    // The handle is used after its destruction on purpose: drawing has to raise instead of leaving
    // a blank picture.
    EXPECT_THROW(WIN::DrawSmalIcon(&empty, icon, clWhite), WIN::XLastError) << "a destroyed icon";
    SetLastError(0);
}

TEST_F(Shell, AnIconObjectOwnsItsHandleAndAnImageShowsIt) {
    Write("app.ico", IconFileBytes({16, 32}));
    HICON first = WIN::ExtractIconW(u"C:\\app.ico", 0);
    HICON second = WIN::ExtractSmallIcon(u"C:\\app.ico");
    TImage image;
    // With automatic size the image takes the icon's dimensions, which is why its width is
    // expected to be 32 below.
    image.SetAutoSize(true);
    {
        TIcon icon;
        EXPECT_TRUE(icon.Empty());
        // Showing an empty icon object is allowed and leaves the image without a picture.
        ShowIcon(&image, icon);
        EXPECT_FALSE(image.HasPicture());
        // From here the object owns the handle, so the test must not destroy it. Setting another
        // handle destroys this one, and leaving the scope destroys the second.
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
        // Releasing returns the handle and empties the object, so its destructor leaves the icon
        // alone and the DestroyIcon below succeeds.
        EXPECT_EQ(icon.ReleaseHandle(), kept);
        EXPECT_TRUE(icon.Empty());
    }
    EXPECT_TRUE(DestroyIcon(kept)) << "a released handle is the caller's";
}

// Starts through the shell: a document starts only with a program for its type.
TEST_F(Shell, ADocumentWithoutAProgramForItsTypeDoesNotOpen) {
    Write("orphan.qqq", "x");
    Write("noext", "x");
    fs::create_directories(c_ / "Folder");
    struct Case {
        const char16_t* verb;
        const char16_t* file;
        unsigned long code;  // 0: starts
    };
    // The pairs show where the rules differ: an unknown type fails under any verb tried here,
    // while a program, a folder and a web address start without an association. The address ends
    // in .qqq too, yet it is not judged by that extension.
    const Case cases[] = {
        {u"open", u"C:\\doc.zdoc", 0},        {u"open", u"C:\\DOC.ZDOC", 0},
        {u"open", u"C:\\orphan.qqq", 31},     {u"open", u"C:\\noext", 31},
        {u"print", u"C:\\orphan.qqq", 31},    {u"open", u"C:\\Tools\\viewer.exe", 0},
        {u"open", u"C:\\Folder", 0},          {u"explore", u"C:\\Folder", 0},
        {u"open", u"C:\\missing.zdoc", 2},    {u"open", u"https://zenta-addin.example.org/a.qqq", 0},
    };
    for (const auto& c : cases) {
        // The record is emptied for each case, so that exactly one entry means this call started
        // something and none means it did not.
        shell::ClearRecorded();
        const UnicodeString file = c.file;
        try {
            // By the shell's convention a result above 32 means success; smaller values are error
            // codes.
            EXPECT_GT(reinterpret_cast<intptr_t>(WIN::ShellExecuteW(c.verb, file, u"", u"", 10)), 32);
            // This is reached only when nothing was raised, so a case that expects a failure is
            // reported here by its file name.
            EXPECT_EQ(c.code, 0u) << file << " started";
            ASSERT_EQ(shell::Recorded().size(), 1u) << file;
            EXPECT_EQ(shell::Recorded()[0].file, file.str());
        } catch (const WIN::XWinError& e) {
            EXPECT_EQ(e.ErrorCode, c.code) << file;
            EXPECT_EQ(e.FunctionName, u"ShellExecute");
            // The file name is added on a line of its own after the system's text, so the message
            // says which document failed.
            EXPECT_TRUE(e.Message.EndsWith(u"\n" + file)) << e.Message;
            EXPECT_TRUE(shell::Recorded().empty()) << file << " must not start";
        }
    }
    try {
        WIN::ShellOpen(u"C:\\orphan.qqq");
        ADD_FAILURE() << "opened without a program";
    } catch (const WIN::XWinError& e) {
        EXPECT_EQ(e.ErrorCode, 31u);
    }
    // A handler program stands for the desktop's associations: there every document has one.
    setenv("ZENTA_SHELL_COMMAND", "true", 1);
    shell::ClearRecorded();
    EXPECT_GT(reinterpret_cast<intptr_t>(WIN::ShellOpen(u"C:\\orphan.qqq")), 32);
    unsetenv("ZENTA_SHELL_COMMAND");
    EXPECT_EQ(shell::Recorded().size(), 1u);
    shell::ClearRecorded();
}

}  // namespace

// Icon resources of this program: one good icon, one whose image runs past its bytes, and a
// bitmap of an icon's name.
#define ZENTA_TEST_ICON_HEAD 0, 0, 1, 0, 1, 0, 48, 48, 0, 0, 0, 0, 0, 0, 8, 0, 0, 0, 22, 0, 0, 0
// The good and the short icon share their head and differ only in the last byte, so the refusal of
// the short one rests on that single missing byte.
ZENTA_RESOURCE(kGoodIcon, u"ZENTA_GOOD", kRtGroupIcon, ZENTA_TEST_ICON_HEAD, 1, 2, 3, 4, 5, 6, 7, 8)
ZENTA_RESOURCE(kShortIcon, u"ZENTA_SHORT", kRtGroupIcon, ZENTA_TEST_ICON_HEAD, 1, 2, 3, 4, 5, 6, 7)
ZENTA_RESOURCE(kBitmapNamed, u"ZENTA_BITMAP", kRtBitmap, ZENTA_TEST_ICON_HEAD, 1, 2, 3, 4, 5, 6, 7, 8)

namespace {

TEST_F(Shell, IconResourcesOfAModuleAndCopiesOfIcons) {
    // The module is found through the address of its own resource data, so the test needs no file
    // name for it.
    HMODULE module = ModuleOfAddress(kGoodIconData);
    const struct {
        const char16_t* name;
        // Names match without regard to case. ZENTA_BITMAP exists, but as a bitmap resource, so
        // asking for an icon of that name must fail just like a name that is not there.
        bool found;
    } cases[] = {{u"ZENTA_GOOD", true}, {u"zenta_good", true}, {u"ZENTA_SHORT", false},
                 {u"ZENTA_BITMAP", false}, {u"ZENTA_NONE", false}};
    for (const auto& c : cases) {
        HICON icon = LoadIconW(module, c.name);
        EXPECT_EQ(icon != nullptr, c.found) << UnicodeString(c.name);
        if (!icon) continue;
        shell::IconInfo info;
        ASSERT_TRUE(shell::GetIconInfo(icon, info));
        EXPECT_EQ(info.width, 48);
        // The recorded name keeps the spelling of the request: loading zenta_good gives
        // "res:zenta_good", not the upper case form of the resource.
        EXPECT_EQ(info.file, u"res:" + std::u16string(c.name));
        DestroyIcon(icon);
    }
    // The address of a library function leads to the module that contains it, where this icon is
    // not registered.
    EXPECT_EQ(LoadIconW(ModuleOfAddress(reinterpret_cast<const void*>(&WIN::ExtractSmallIcon)), u"ZENTA_GOOD"), nullptr)
        << "another module's resources";

    HICON original = LoadIconW(module, u"ZENTA_GOOD");
    HICON copy = CopyIcon(original);
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, original);
    // The original goes first, so the queries after it succeed only if the copy has an icon of its
    // own.
    EXPECT_TRUE(DestroyIcon(original));
    shell::IconInfo info;
    ASSERT_TRUE(shell::GetIconInfo(copy, info)) << "the copy outlives the original";
    EXPECT_EQ(info.width, 48);
    EXPECT_TRUE(DestroyIcon(copy));
    EXPECT_EQ(CopyIcon(copy), nullptr) << "a destroyed icon";
    EXPECT_EQ(CopyIcon(nullptr), nullptr);
}

TEST_F(Shell, AnIconObjectLoadsIconFilesAndCopiesOtherIconObjects) {
    Write("app.ico", IconFileBytes({16, 32}));
    Write("other.ico", IconFileBytes({48}));
    Write("text.ico", "no icon");
    TIcon icon;
    icon.LoadFromFile(u"C:\\app.ico");
    EXPECT_EQ(icon.PictureName(), u"icon:C:\\app.ico");
    EXPECT_EQ(icon.GetWidth(), 32);
    // The exception tells the cause: EFOpenError when there is no file to read, EInvalidGraphic
    // when the content is not an icon. In either case the new icon has to be complete before the
    // old one is given up.
    EXPECT_THROW(icon.LoadFromFile(u"C:\\missing.ico"), EFOpenError);
    EXPECT_THROW(icon.LoadFromFile(u"C:\\Tools"), EFOpenError) << "a folder";
    EXPECT_THROW(icon.LoadFromFile(u"C:\\text.ico"), EInvalidGraphic);
    EXPECT_EQ(icon.PictureName(), u"icon:C:\\app.ico") << "a failed load keeps the icon";

    TIcon copy;
    copy.LoadFromFile(u"C:\\other.ico");
    // The raw handle is kept only to ask later whether Assign destroyed the icon behind it.
    HICON before = copy.GetHandle();
    copy.Assign(&icon);
    EXPECT_EQ(copy.PictureName(), u"icon:C:\\app.ico");
    EXPECT_NE(copy.GetHandle(), icon.GetHandle()) << "a handle of its own";
    shell::IconInfo info;
    EXPECT_FALSE(shell::GetIconInfo(before, info)) << "the icon held before is destroyed";
    TIcon empty;
    // Assigning an empty object clears the target, and does not leave its previous icon in place.
    copy.Assign(&empty);
    EXPECT_TRUE(copy.Empty());
    copy.Assign(&copy);
    EXPECT_TRUE(copy.Empty());
    // If Assign destroyed the held icon before copying, assigning an object to itself would lose
    // it. The empty case above and this filled one must both come through unchanged.
    icon.Assign(&icon);
    EXPECT_EQ(icon.GetWidth(), 32) << "assigned to itself it keeps its icon";
    TStringList notAnIcon;
    // An object of an unrelated class cannot be converted to an icon, and that is raised and not
    // ignored.
    EXPECT_THROW(icon.Assign(&notAnIcon), EConvertError);
}

}  // namespace
