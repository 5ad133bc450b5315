/*
 * Tests the scope guards that change a control or menu item for one block, two helpers that work
 * on forms, and the storing of form bounds and grid column widths in an ini file. The storage
 * tests either save through CFormIni and load the result back, or write the ini text by hand and
 * load that. The fixture names the form after the running test, so the file name that CFormIni
 * derives from the form is unique to the test. It must delete an old file before the body runs, or
 * values from an earlier run could be read.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <stdexcept>

#include "baselib/config/Btl_paths.h"
#include "baselib/forms/BTL_FormIni.h"
#include "baselib/forms/BTL_Utilities.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/FileNames.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/win/DriveMap.h"
#include "platform/win/Kernel32.h"

namespace {

TEST(ControlGuards, RestoreTheRecordedStateOnEveryWayOut) {
    TForm form(nullptr);
    auto* edit = new TEdit(&form);
    edit->SetParent(&form);
    try {
        BTL::CHideControl hide(edit);
        EXPECT_FALSE(edit->GetVisible());
        // The throw leaves the block while the guard is alive, so only its destructor, run by
        // stack unwinding, can bring the visibility back.
        throw std::runtime_error("block left early");
    } catch (const std::runtime_error&) {
    }
    EXPECT_TRUE(edit->GetVisible());
    // A control that was hidden beforehand must stay hidden: the guard puts back the recorded
    // state, it does not simply show the control.
    edit->SetVisible(false);
    { BTL::CHideControl hide(edit); }
    EXPECT_FALSE(edit->GetVisible());
    {
        BTL::CShowControl show(edit);
        EXPECT_TRUE(edit->GetVisible());
    }
    EXPECT_FALSE(edit->GetVisible());
    {
        BTL::CDisableControl outer(edit);
        {
            // The inner guard recorded "disabled" and returns to that first; the outer one then
            // returns to "enabled". This works because nested blocks end in reverse order.
            BTL::CEnableControl inner(edit);
            EXPECT_TRUE(edit->GetEnabled());
        }
        EXPECT_FALSE(edit->GetEnabled());
    }
    EXPECT_TRUE(edit->GetEnabled());
    TMenuItem item(nullptr);
    {
        BTL::CDisableMenu off(&item);
        EXPECT_FALSE(item.GetEnabled());
    }
    EXPECT_TRUE(item.GetEnabled());
    // Null objects: nothing recorded, nothing restored, no crash.
    { BTL::CHideControl h(nullptr); BTL::CDisableControl d(nullptr); BTL::CDisableMenu m(nullptr); }
}

TEST(FormUtilities, OnlyAFormWhollyOffTheDesktopIsMoved) {
    struct Case {
        int left, top;
        bool moved;
    };
    // The desktop is 1920 x 1080 at the origin; the form 300 x 200.
    const Case cases[] = {
        {-300, 100, true},   // right edge on the desktop's left edge: outside
        {-299, 100, false},  // one pixel in
        {1920, 100, true},
        {1919, 100, false},
        {100, -200, true},
        {100, 1080, true},
        {2500, 1500, true},
        {100, 100, false},
    };
    for (const auto& c : cases) {
        TForm form(nullptr);
        form.SetBounds(c.left, c.top, 300, 200);
        BTL::MakeFullyVisible(&form);
        TRect r = form.BoundsRect();
        if (c.moved) {
            // For a moved form only the result matters, that the whole rectangle lies on the
            // desktop. The exact place is left open.
            EXPECT_TRUE(r.Left >= 0 && r.Top >= 0 && r.Right <= 1920 && r.Bottom <= 1080) << c.left << "," << c.top;
        } else {
            // One visible pixel is enough to leave the form alone: left -299 plus width 300 gives
            // a right edge of 1.
            EXPECT_EQ(r.Left, c.left);
            EXPECT_EQ(r.Top, c.top);
        }
    }
}

TEST(FormUtilities, GetFormOfFollowsTheParentChain) {
    TForm form(nullptr);
    auto* panel = new TPanel(&form);
    panel->SetParent(&form);
    auto* edit = new TEdit(&form);
    // The edit is two steps below the form, so the answer needs the whole chain: edit, panel,
    // form.
    edit->SetParent(panel);
    EXPECT_EQ(BTL::GetFormOf(edit), &form);
    EXPECT_EQ(BTL::GetFormOf(&form), &form);
    TPanel loose(nullptr);
    TEdit inLoose(nullptr);
    inLoose.SetParent(&loose);
    // The chain ends at a panel without a parent, which is no form, so the result is null.
    EXPECT_EQ(BTL::GetFormOf(&inLoose), nullptr);
    inLoose.SetParent(nullptr);
}

// Gives an empty string when the file cannot be opened, so a search in the result then finds
// nothing.
std::string ReadFile(const UnicodeString& windowsName) {
    std::ifstream in(drivemap::ToHost(windowsName.str()));
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class FormIni : public ::testing::Test {
protected:
    void SetUp() override {
        // One file per test: the tests run side by side in one user folder.
        name = UnicodeString(::testing::UnitTest::GetInstance()->current_test_info()->name());
        // The name must be set before a CFormIni is built, because the ini file is named after the
        // form.
        form.SetName(name);
        grid = new TStringGrid(&form);
        grid->SetName(u"fGrid");
        grid->SetParent(&form);
        grid->SetColCount(2);
        // The result is ignored: on a first run there is no file to delete.
        DeleteFileW((BTL::GetUserFormIniPath() + name + u".ini").c_str());
    }
    void WriteIni(const std::string& text) {
        // This object serves only to ask for the file name; nothing is saved or loaded through it.
        BTL::CFormIni ini(&form, true, UnicodeString());
        // The stream replaces the whole file and is closed at the end of the statement, so the
        // text is on disk before the caller loads it.
        std::ofstream(drivemap::ToHost(ini.GetFormFile().str())) << text;
    }
    UnicodeString name;
    TForm form{nullptr};
    TStringGrid* grid = nullptr;
};

TEST_F(FormIni, SaveThenLoadRestoresASizeableForm) {
    form.SetBorderStyle(bsSizeable);
    form.SetBounds(120, 80, 640, 480);
    grid->SetColWidth(0, 64);
    grid->SetColWidth(1, 120);
    // A temporary saves and a second object loads, so the values have to travel through the file.
    // The grid switch is off, yet Save still writes the grid's section.
    BTL::CFormIni(&form, false, UnicodeString()).Save();
    BTL::CFormIni ini(&form, false, UnicodeString());
    EXPECT_EQ(ini.GetFormFile(), BTL::GetUserFormIniPath() + name + u".ini");
    std::string text = ReadFile(ini.GetFormFile());
    EXPECT_NE(text.find("[Form]"), std::string::npos);
    EXPECT_NE(text.find("Version=0"), std::string::npos);
    EXPECT_NE(text.find("[fGrid]"), std::string::npos);
    EXPECT_NE(text.find("ColWidths=[64,120]"), std::string::npos);
    // Other values than the saved ones, so that Load has something to change back.
    form.SetBounds(0, 0, 100, 100);
    grid->SetColWidth(0, 10);
    ini.Load();
    EXPECT_EQ(form.BoundsRect(), Bounds(120, 80, 640, 480));
    // With poDesigned the form is shown at its stored bounds instead of a place chosen by the
    // system.
    EXPECT_EQ(form.GetPosition(), poDesigned);
    EXPECT_EQ(grid->ColWidths(0), 64);
}

TEST_F(FormIni, ReadingFollowsTheStoredStateAndBorder) {
    struct Case {
        const char* file;
        TFormBorderStyle border;
        TRect expected;
        TWindowState state;
    };
    // In the last case left 5000 is pulled back to 1920 - 300 = 1620, while top 60 already fits
    // and stays.
    const Case cases[] = {
        // A fixed border restores only the place.
        {"[Form]\nWindowState=0\nLeft=50\nTop=60\nHeight=999\nWidth=999\n", bsDialog, Bounds(50, 60, 300, 200), wsNormal},
        {"[Form]\nWindowState=0\nLeft=50\nTop=60\nHeight=400\nWidth=500\n", bsSizeToolWin, Bounds(50, 60, 500, 400),
         wsNormal},
        // Maximised: the bounds stay unread.
        {"[Form]\nWindowState=2\nLeft=50\nTop=60\n", bsSizeable, Bounds(10, 20, 300, 200), wsMaximized},
        // An unknown state keeps the current one; another version is read the same way.
        {"[Form]\nVersion=7\nWindowState=9\nLeft=5\nTop=6\n", bsSizeable, Bounds(5, 6, 300, 200), wsNormal},
        // Saved on a monitor no longer there: back on the screen.
        {"[Form]\nLeft=5000\nTop=60\n", bsSizeable, Bounds(1620, 60, 300, 200), wsNormal},
    };
    for (const auto& c : cases) {
        form.SetWindowState(wsNormal);
        form.SetBorderStyle(c.border);
        // Each case starts from these bounds, so a value that Load does not apply shows up as 10,
        // 20, 300 or 200.
        form.SetBounds(10, 20, 300, 200);
        WriteIni(c.file);
        BTL::CFormIni(&form, true, UnicodeString()).Load();
        EXPECT_EQ(form.BoundsRect(), c.expected) << c.file;
        EXPECT_EQ(form.GetWindowState(), c.state) << c.file;
    }
}

TEST_F(FormIni, ColumnWidthsApplyOnlyWhenTheyFitTheGrid) {
    struct Case {
        const char* value;
        int cols;
        bool applied;
        int first, second;
    };
    // The brackets are optional. A wrong number of entries changes no column, but one unreadable
    // entry skips only its own column and the call still reports success.
    const Case cases[] = {
        {"[64,120]", 2, true, 64, 120},
        {"64,120", 2, true, 64, 120},
        {"[64,120]", 3, false, 30, 30},
        {"[64,x]", 2, true, 64, 30},
        {"", 2, false, 30, 30},
    };
    for (const auto& c : cases) {
        grid->SetColCount(c.cols);
        // Width 30 occurs in none of the stored lists, so it marks a column that was not touched.
        for (int i = 0; i < c.cols; ++i) grid->SetColWidth(i, 30);
        WriteIni(std::string("[fGrid]\nColWidths=") + c.value + "\n");
        BTL::CFormIni ini(&form, true, UnicodeString());
        EXPECT_EQ(ini.DoLoadGrid(grid), c.applied) << c.value;
        EXPECT_EQ(grid->ColWidths(0), c.first) << c.value;
        EXPECT_EQ(grid->ColWidths(1), c.second) << c.value;
    }
    // With the grid switch off a single grid is left alone until a walk switches it on.
    BTL::CFormIni off(&form, false, UnicodeString());
    EXPECT_FALSE(off.DoSaveGrid(grid));
    grid->SetColCount(0);
    off.SaveGrids();
    EXPECT_NE(ReadFile(off.GetFormFile()).find("ColWidths=[]"), std::string::npos);
    // Once the walk is over, saving a single grid is refused again.
    EXPECT_FALSE(off.DoSaveGrid(grid));
}

TEST_F(FormIni, AnUnnamedGridIsNeitherSavedNorRestored) {
    grid->SetName(UnicodeString());
    BTL::CFormIni(&form, true, UnicodeString()).Save();
    // A name given as third argument takes the place of the form's own name in the file name.
    BTL::CFormIni ini(&form, true, name + u"Other");
    EXPECT_EQ(ini.GetFormFile(), BTL::GetUserFormIniPath() + name + u"Other.ini");
    EXPECT_EQ(ReadFile(BTL::GetUserFormIniPath() + name + u".ini").find("ColWidths"), std::string::npos);
}

}  // namespace
