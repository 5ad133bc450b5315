// Master styles, VCL styles and skins on the stand-ins: the default table, style files from a
// folder, the order in which a style change reaches everything, the menu, and the skin managers.
// Tests that need the untouched statics run in a forked child.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "baselib/system/Vs_cmasterstylemanager.h"
#include "baselib/system/Vs_cprimaryskinmanager.h"
#include "baselib/system/Vs_cskinmanager.h"
#include "baselib/system/Vs_cstylechangednotification.h"
#include "baselib/system/Vs_cvclstylemanager.h"
#include "baselib/system/Vs_utilities.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/StringList.h"
#include "platform/vcl/Themes.h"
#include "support/MessageBoxRecorder.h"
#include "support/TempFolder.h"

using namespace VclStyles;

namespace {

// The unnamed stream is closed at the end of the statement, so the file is complete on return. The
// colors text goes in as it is and must bring its own line ends, as "clBtnFace=$00202020\n" does.
void WriteStyle(const std::string& path, const std::string& name, const std::string& colors = "") {
    std::ofstream(path) << "[VCLStyle]\nName=" << name << "\nAuthor=Tests\n[Colors]\n" << colors;
}

// The child answers 0, or the line of the first check that failed less 100 (modulo 256).
#define CHECK_IN_CHILD(cond) \
    if (!(cond)) return __LINE__ - 100

// Runs the body in a forked copy, so the static style and skin state it changes is lost with the
// child. Only the exit code comes back, with 100 for a child killed by a signal. A failed EXPECT
// inside the body would be recorded in the child alone, which is why bodies return a code through
// CHECK_IN_CHILD.
template <class F>
int InChild(F body) {
    pid_t pid = fork();
    if (pid == 0) _exit(body());
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 100;
}

// Copies the list into plain strings so that a test can compare it with a vector in one step.
std::vector<std::string> Names(const TStrings& list) {
    std::vector<std::string> out;
    for (int i = 0; i < list.Count(); ++i) out.push_back(list[i].ToUtf8());
    return out;
}

// A component that counts as being edited in a form designer; the skin managers' test uses it as
// an owner whose look-and-feel must not be subscribed.
class Designing : public TComponent {
public:
    Designing() { SetState(csDesigning, true); }
};

}  // namespace

TEST(StyleInfo, ResourceNamesFollowTheDesign) {
    EXPECT_EQ(CStyleInfo().BuildStyleResourceName(u"BTL_ICON"), u"BTL_ICON");
    EXPECT_EQ(CStyleInfo(u"Carbon", Dark).BuildStyleResourceName(u"BTL_ICON"), u"BTL_ICON_DARK");
    // A design outside the two named values adds no suffix, just as Light does.
    EXPECT_EQ(CStyleInfo(u"Odd", static_cast<EStyleDesign>(7)).BuildStyleResourceName(u"BTL_ICON"), u"BTL_ICON");
    EXPECT_EQ(CStyleInfo::BuildStyleResourceName(u"X", Dark), u"X_DARK");
    // The short form leaves the grid skin at "VCLStyle"; only the form with four arguments names
    // it. With no skin given at all, the primary skin is "VCLStyle" too.
    CStyleInfo two(u"V", u"Seven", Light), three(u"V", u"Seven", u"Black", Dark);
    EXPECT_EQ(two.mDevExSkinName, u"VCLStyle");
    EXPECT_EQ(three.mDevExSkinName, u"Black");
    EXPECT_EQ(CStyleInfo(u"V", Light).mDevExPrimarySkinName, u"VCLStyle");
}

TEST(StyleInfoMap, NumbersTheDefaultTableAndFindsByVclStyle) {
    CStyleInfoMap map;
    map.Register(u"A", CStyleInfo(u"a", Light));
    map.Register(u"B", CStyleInfo(u"b", Light));
    // A second registration under the same key replaces the entry and takes a new number. A gets
    // 1, B gets 2, then A gets 3, and the VCL style "a" can no longer be found.
    map.Register(u"A", CStyleInfo(u"other", Light));
    EXPECT_EQ(map.Find(u"A")->mID, 3);
    EXPECT_EQ(map.Find(u"B")->mID, 2);
    EXPECT_EQ(map.FindVclStyle(u"other")->mName, u"A");
    EXPECT_EQ(map.FindVclStyle(u"a"), nullptr);

    CStyleInfoMap defaults;
    defaults.RegisterDefaults();
    ASSERT_EQ(defaults.Count(), 51);
    // Numbers follow the order of registration, while ForEach below goes by key, so the two must
    // not be mixed up.
    EXPECT_EQ(defaults.Find(u"Amakrits")->mID, 1);
    EXPECT_EQ(defaults.Find(u"Windows10 SlateGray")->mID, 51);
    const CStyleInfo* light = defaults.FindVclStyle(u"Light");
    ASSERT_NE(light, nullptr);
    EXPECT_EQ(light->mID, 23);
    // The design is read from the entry and cannot be told from the name: Obsidian counts as
    // light.
    EXPECT_EQ(defaults.Find(u"Obsidian")->mStyleDesign, Light);
    EXPECT_EQ(defaults.Find(u"Luna")->mDevExPrimarySkinName, u"Seven");
    EXPECT_EQ(defaults.Find(u"Vapor")->mStyleDesign, Dark);
    int vclStyleSkins = 0;
    // A default entry carries no file name; one is filled in when a folder holds a file for that
    // style.
    defaults.ForEach([&](const CStyleInfo& i) {
        EXPECT_EQ(i.mDevExSkinName, u"VCLStyle") << i.mName.ToUtf8();
        EXPECT_TRUE(i.mFileName.IsEmpty());
        if (i.mDevExPrimarySkinName == u"VCLStyle") ++vclStyleSkins;
    });
    EXPECT_EQ(vclStyleSkins, 6);
    // Keys in code-unit order: capitals before small letters, "Windows" before "Windows10".
    std::vector<std::string> order;
    // The entry names serve as a record of the order in which the map is walked.
    defaults.ForEach([&](const CStyleInfo& i) { order.push_back(i.mName.ToUtf8()); });
    EXPECT_LT(std::find(order.begin(), order.end(), "Windows"), std::find(order.begin(), order.end(), "Windows10"));
    // The space in "Tablet Light" has code 0x20 and sorts before the "D" (0x44) of "TabletDark".
    EXPECT_LT(std::find(order.begin(), order.end(), "Tablet Light"), std::find(order.begin(), order.end(), "TabletDark"));
    // Being before the end only shows that the name was found; its place does not matter here.
    EXPECT_LT(std::find(order.begin(), order.end(), "Zircon SE"), order.end());
    EXPECT_EQ(order.front(), "Amakrits");
}

TEST(StyleInfoMap, StyleFilesOfAFolderJoinOrExtendTheMap) {
    testing_support::TempFolder temp;
    // The temporary folder serves as drive C:, so this directory is "C:\styles" to the code under
    // test.
    mkdir((temp / "styles").c_str(), 0755);
    WriteStyle(temp / "styles/Carbon.vsf", "Carbon");
    WriteStyle(temp / "styles/Night Black.vsf", "Night Black");
    CStyleInfoMap map;
    map.RegisterDefaults();
    map.RegisterFromDirectory(u"C:\\styles");
    // Carbon was in the default table already: it keeps number 6 and gains the file name.
    EXPECT_EQ(map.Find(u"Carbon")->mID, 6);
    EXPECT_EQ(map.Find(u"Carbon")->mFileName, u"C:\\styles\\Carbon.vsf");
    const CStyleInfo* night = map.Find(u"Night Black");
    ASSERT_NE(night, nullptr);
    // Night Black is new and takes the number after the 51 defaults. Its file states neither a
    // design nor a skin, so those checked next are supplied on registration.
    EXPECT_EQ(night->mID, 52);
    EXPECT_EQ(night->mStyleDesign, Dark);
    EXPECT_EQ(night->mDevExPrimarySkinName, u"VCLStyle");

    mkdir((temp / "single").c_str(), 0755);
    // The dot within the name must survive: the key is "My.Style", not "My".
    WriteStyle(temp / "single/My.Style.vsf", "My.Style");
    CStyleInfoMap only;
    only.RegisterFromDirectory(u"C:\\single");
    // One file gives two entries, because "Windows" is added after the styles of the folder. A
    // folder that does not exist adds nothing, not even "Windows".
    ASSERT_EQ(only.Count(), 2);
    EXPECT_EQ(only.Find(u"My.Style")->mID, 1);
    EXPECT_EQ(only.Find(u"Windows")->mID, 2);

    CStyleInfoMap none;
    none.RegisterFromDirectory(u"C:\\missing");
    EXPECT_TRUE(none.Empty());

    // Only styles the application holds or can load are offered.
    TStringList names;
    only.Names(&names);
    EXPECT_EQ(Names(names), (std::vector<std::string>{"My.Style", "Windows"}));
    CStyleInfoMap unavailable;
    unavailable.Register(u"Ghost", CStyleInfo(u"Ghost", Light));
    // The list still held two names from the call before, so a count of 0 also shows that Names
    // empties it first.
    unavailable.Names(&names);
    EXPECT_EQ(names.Count(), 0);
}

TEST(MasterStyles, AChangeReachesTheVclStyleTheSkinsTheComponentsAndTheApplicationInThatOrder) {
    EXPECT_EQ(InChild([] {
                  testing_support::TempFolder temp;
                  testing_support::RecorderScope boxes;
                  // In a check written as !(...), the inner condition describes the failure. Here,
                  // before anything is registered, the style number must be 0 and the name empty.
                  CHECK_IN_CHILD(!(GetMasterStyleID() != 0 || !GetMasterStyleName().IsEmpty()));
                  TStringList list;
                  CHECK_IN_CHILD(!(CMasterStyleManager::GetStyleIndex(&list) != -1));
                  CHECK_IN_CHILD(!(SetMasterStyle(u"") || SetMasterStyle(u"Luna")));  // empty map

                  WriteStyle(temp / "Luna.vsf", "Luna");
                  // Loaded beforehand so that the change to Luna finds its VCL style. Carbon is
                  // left out on purpose for the second change.
                  TStyleManager::LoadFromFile(u"C:\\Luna.vsf");
                  // With true a style change also sets the skins; the test that passes false sees
                  // the primary skin stay as it was.
                  CMasterStyleManager::RegisterDefaultStyles(true);
                  std::vector<std::string> events;
                  // Each event holds who was called, the master style passed in, and the VCL
                  // style, primary skin and grid skin in force at that moment.
                  // "low:Luna:Luna:Seven:VCLStyle" therefore proves that all three were set before
                  // the first component was told. The inner lambda must copy who, which is gone
                  // once record returns.
                  auto record = [&](const char* who) {
                      return [&events, who](const CStyleInfo& info) {
                          events.push_back(std::string(who) + ":" + info.mName.ToUtf8() + ":" +
                                           CVclStyleManager::GetStyleName().ToUtf8() + ":" +
                                           CPrimarySkinManager::GetSkinName().ToUtf8() + ":" +
                                           CSkinManager::GetSkinName().ToUtf8());
                      };
                  };
                  TComponent components[2];
                  // Components are told in order of their addresses, not of registration. That is
                  // why high is registered first and yet expected second.
                  TComponent* low = &components[0] < &components[1] ? &components[0] : &components[1];
                  TComponent* high = low == &components[0] ? &components[1] : &components[0];
                  CStyleInfo::RegisterNotification(high, record("high"));
                  CStyleInfo::RegisterNotification(low, record("ignored"));
                  // Registering the same component again replaces its handler, so "ignored" must
                  // never show up among the events.
                  CStyleInfo::RegisterNotification(low, record("low"));
                  // The application's handler is kept apart from the components' and called after
                  // them.
                  CMasterStyleManager::SerOnStyleChanged(record("application"));
                  CHECK_IN_CHILD(!(!SetMasterStyle(u"Luna")));
                  std::vector<std::string> expected = {"low:Luna:Luna:Seven:VCLStyle", "high:Luna:Luna:Seven:VCLStyle",
                                                       "application:Luna:Luna:Seven:VCLStyle"};
                  CHECK_IN_CHILD(!(events != expected));
                  CHECK_IN_CHILD(!(GetMasterStyleName() != u"Luna" || GetMasterStyleID() != 24));
                  CHECK_IN_CHILD(!(!boxes.rec->boxes.empty()));
                  // A VCL style the application does not hold: the platform says so, the master
                  // style becomes current all the same.
                  events.clear();
                  // The call reports success although the VCL style could not be set; the one
                  // message box recorded is the only sign of it.
                  CHECK_IN_CHILD(!(!SetMasterStyle(u"Carbon") || GetMasterStyleName() != u"Carbon"));
                  CHECK_IN_CHILD(!(boxes.rec->boxes.size() != 1 || CVclStyleManager::GetStyleName() != u"Luna"));
                  // Without a design the current master style decides, and Carbon is dark. A
                  // design passed in overrides it, as the next check shows.
                  CHECK_IN_CHILD(!(BuildMasterStyleResourceName(u"IMG") != u"IMG_DARK"));
                  CHECK_IN_CHILD(!(BuildMasterStyleResourceName(u"IMG", Light) != u"IMG"));
                  CStyleInfo::UnRegisterNotification(low);
                  CStyleInfo::UnRegisterNotification(high);
                  // Removing the components does not touch the events already recorded: two
                  // components and the application make three. The last one shows master style
                  // Carbon and skin Darkroom beside the VCL style that stayed Luna.
                  CHECK_IN_CHILD(events.size() == 3 && events[2] == "application:Carbon:Luna:Darkroom:VCLStyle");
                  return 0;
              }),
              0);
}

// A component that fails does not keep the others from being told; one that leaves the list
// meanwhile is not called; the first failure comes out after all were told.
TEST(StyleChangedNotification, EveryListedComponentIsToldAndTheFirstFailureRaisedAfter) {
    // Elements of one array have rising addresses, so the order of telling is fixed as first to
    // fourth.
    TComponent components[4];
    std::vector<std::string> told;
    auto fail = [&](const char* who) {
        return [&told, who](const CStyleInfo&) {
            // The name is noted before the throw, so told also lists the handlers that failed.
            told.push_back(who);
            throw Exception(UnicodeString(AnsiString(who)));
        };
    };
    CStyleChangedNotification::Register(&components[0], fail("first"));
    CStyleChangedNotification::Register(&components[1], [&](const CStyleInfo&) {
        told.push_back("second");
        // The handler removes its own entry while it runs, and that of the third component before
        // its turn. Notify must survive both changes to the list it is walking.
        CStyleChangedNotification::UnRegister(&components[1]);
        CStyleChangedNotification::UnRegister(&components[2]);
    });
    CStyleChangedNotification::Register(&components[2], [&](const CStyleInfo&) { told.push_back("third"); });
    CStyleChangedNotification::Register(&components[3], fail("fourth"));
    CStyleInfo info;
    try {
        CStyleChangedNotification::Notify(info);
        ADD_FAILURE() << "nothing raised";
    } catch (const Exception& e) {
        // The fourth handler fails as well, but only the first exception is passed on to the
        // caller.
        EXPECT_EQ(e.Message, u"first");
    }
    EXPECT_EQ(told, (std::vector<std::string>{"first", "second", "fourth"}));
    told.clear();
    CStyleChangedNotification::UnRegister(&components[0]);
    // Only the fourth component is still listed now, so its failure becomes the first one and is
    // raised.
    EXPECT_THROW(CStyleChangedNotification::Notify(info), Exception);
    EXPECT_EQ(told, std::vector<std::string>{"fourth"});
    CStyleChangedNotification::UnRegister(&components[3]);
    told.clear();
    // With no component listed, Notify returns without raising anything.
    CStyleChangedNotification::Notify(info);
    EXPECT_TRUE(told.empty());
}

TEST(MasterStyles, WithoutGridSkinsOnlyTheVclStyleChangesAndFilesLoadOnce) {
    EXPECT_EQ(InChild([] {
                  testing_support::TempFolder temp;
                  mkdir((temp / "styles").c_str(), 0755);
                  WriteStyle(temp / "styles/Luna.vsf", "Luna");
                  CMasterStyleManager::RegisterDefaultStyles(false);
                  CMasterStyleManager::RegisterFromDirectory(u"C:\\styles");
                  // A marker that is no real skin: if it is still there after the change, the
                  // primary skin was not touched.
                  CPrimarySkinManager::SkinName = u"before";
                  CHECK_IN_CHILD(!(!SetMasterStyle(u"Luna") || CVclStyleManager::GetStyleName() != u"Luna"));
                  CHECK_IN_CHILD(!(CPrimarySkinManager::GetSkinName() != u"before"));
                  CHECK_IN_CHILD(!(TStyleManager::LoadCount() != 1));
                  SetMasterStyle(u"Windows");
                  // Going to "Windows" and back must use the style already held, so the count of
                  // loaded files stays at 1.
                  CHECK_IN_CHILD(!(!SetMasterStyle(u"Luna") || TStyleManager::LoadCount() != 1));
                  // The style menu: one radio item per available style; a hot-key marker is no part of the name.
                  CMasterStyleManager::RegisterStyle(u"R&D", u"Luna", u"Seven", Light);
                  TMenuItem parent;
                  CMasterStyleManager::AddStyleMenusTo(&parent);
                  CHECK_IN_CHILD(!(parent.Count() != 3));  // Luna, R&D, Windows
                  // A menu may put a hot-key marker into a caption by itself; the click must still
                  // find "Luna".
                  parent.Items(0)->SetCaption(u"&Luna");
                  // Moves away from Luna first, since otherwise the click would have no visible
                  // effect.
                  SetMasterStyle(u"Windows");
                  parent.Items(0)->Click();
                  CHECK_IN_CHILD(!(GetMasterStyleName() != u"Luna"));
                  // Only the first ampersand is the marker. Removing both would leave "RD", which
                  // is not registered.
                  parent.Items(1)->SetCaption(u"&R&D");
                  parent.Items(1)->Click();
                  CHECK_IN_CHILD(!(GetMasterStyleName() != u"R&D"));
                  // Clicking the parent brings the check marks up to date. Both items stand for
                  // the VCL style Luna, so the mark must follow the master style's name.
                  parent.Click();
                  CHECK_IN_CHILD(parent.Items(1)->GetChecked() && !parent.Items(0)->GetChecked());
                  return 0;
              }),
              0);
}

TEST(VclStyleManager, FilesColoursAndThePopupHook) {
    EXPECT_EQ(InChild([] {
                  testing_support::TempFolder temp;
                  // The three colour bytes are equal, so the values compared below do not depend
                  // on the order of red and blue.
                  WriteStyle(temp / "Dusk.vsf", "Dusk", "clBtnFace=$00202020\nclWindow=$00101010\n");
                  std::ofstream(temp / "broken.vsf") << "not a style\n";
                  CHECK_IN_CHILD(!(CVclStyleManager::IsValidStyle(u"") || CVclStyleManager::IsValidStyle(u"C:\\none.vsf")));
                  CHECK_IN_CHILD(!(CVclStyleManager::IsValidStyle(u"C:\\broken.vsf")));
                  CHECK_IN_CHILD(!(CVclStyleManager::LoadAndSetStyle(u"C:\\broken.vsf")));
                  // Both colours go in and out: while no custom style is active the call returns
                  // false and leaves them unchanged.
                  TColor a = clBtnFace, b = clWindow;
                  CHECK_IN_CHILD(!(CVclStyleManager::GetSystemColors(a, b) || a != clBtnFace || b != clWindow));
                  CHECK_IN_CHILD(!(!CVclStyleManager::LoadAndSetStyle(u"C:\\Dusk.vsf") || TStyleManager::LoadCount() != 1));
                  CHECK_IN_CHILD(!(!CVclStyleManager::IsCustomStyle()));
                  CHECK_IN_CHILD(!(CVclStyleManager::GetSystemColor(clBtnFace) != 0x202020));
                  CHECK_IN_CHILD(!(!CVclStyleManager::GetSystemColors(a, b) || a != 0x202020 || b != 0x101010));
                  // Leaves Dusk so that the next call has to set it again, which it does from the
                  // style already held and not from the file.
                  CVclStyleManager::SetStyle(u"Windows");
                  CHECK_IN_CHILD(!(!CVclStyleManager::LoadAndSetStyle(u"C:\\Dusk.vsf") || TStyleManager::LoadCount() != 1));
                  TStringList names;
                  // The list holds two names, "Windows" and Dusk, while the call returns 1, so the
                  // result is not the count.
                  CHECK_IN_CHILD(!(CVclStyleManager::GetStyleNames(&names) != 1 || names.Count() != 2));
                  // Only menus lose their styling: the hook for dialogs stays, and the one for
                  // "#32768", the system's class for popup menus, is gone.
                  CVclStyleManager::UnRegisterSysPopupStyleHook();
                  CHECK_IN_CHILD(!TStyleManager::SystemHooks.Contains(shMenus) &&
                                 TStyleManager::SystemHooks.Contains(shDialogs) &&
                                 !TStyleManager::IsStyleHookRegistered(u"#32768"));
                  return 0;
              }),
              0);
}

TEST(SkinManagers, SkinNamesTheNativeLookAndThePrimarySkinsSubscriptions) {
    EXPECT_EQ(InChild([] {
                  TStringList names;
                  CSkinManager::GetSkinNames(&names);
                  // "VCLStyle" is put after the names that come from the painters, so it is the
                  // last entry.
                  CHECK_IN_CHILD(!(names.Count() < 2 || names[names.Count() - 1] != u"VCLStyle" || names.IndexOf(u"Seven") < 0));
                  CHECK_IN_CHILD(!(names.IndexOf(u"Standard") >= 0));  // no skin painter
                  // An empty name turns the native look on, and a named skin turns it off again.
                  CSkinManager::SetSkin(u"");
                  CHECK_IN_CHILD(!(!CSkinManager::GetSkinController()->GetNativeStyle()));
                  CSkinManager::SetSkin(u"Seven");
                  CHECK_IN_CHILD(!(CSkinManager::GetSkinController()->GetNativeStyle() || CSkinManager::GetSkinIndex(&names) < 0));

                  TComponent owner;
                  auto* lf = new TcxLookAndFeel(&owner);
                  CPrimarySkinManager::SetSkin(u"Black");
                  // Subscribing applies the current skin at once, so Black must be set before. The
                  // second call must not add the same look-and-feel twice.
                  CPrimarySkinManager::SubscribeLookAndFeel(lf);
                  CPrimarySkinManager::SubscribeLookAndFeel(lf);
                  CHECK_IN_CHILD(!(CPrimarySkinManager::ChangeListener.size() != 1 || lf->GetSkinName() != u"Black"));
                  CHECK_IN_CHILD(!(!lf->AssignedValues.Contains(lfvSkinName) || lf->GetNativeStyle()));
                  // A name of its own shows whether a later SetSkin really wrote to the
                  // look-and-feel: "own" survives setting Black again but not the change to
                  // Silver.
                  lf->SetSkinName(u"own");
                  CPrimarySkinManager::SetSkin(u"Black");  // unchanged: leaves the look-and-feel alone
                  CHECK_IN_CHILD(!(lf->GetSkinName() != u"own"));
                  CPrimarySkinManager::SetSkin(u"Silver");
                  CHECK_IN_CHILD(!(lf->GetSkinName() != u"Silver"));
                  // When the last subscriber goes, the shared listener is let go as well.
                  delete lf;  // leaves the subscription through the listener
                  CHECK_IN_CHILD(!(!CPrimarySkinManager::ChangeListener.empty() || CPrimarySkinManager::LookAndFeelListener));

                  Designing designing;
                  // Neither one may be subscribed: the owner of the first is in design state, and
                  // the second has no owner.
                  TcxLookAndFeel designed(&designing), ownerless(nullptr);
                  CPrimarySkinManager::SubscribeLookAndFeel(&designed);
                  CPrimarySkinManager::SubscribeLookAndFeel(&ownerless);
                  CHECK_IN_CHILD(!(!CPrimarySkinManager::ChangeListener.empty() || designed.GetSkinName() == u"Silver"));

                  // Unsubscribed while it lives: the look-and-feel keeps its listener, which stays valid.
                  TcxLookAndFeel kept(&owner);
                  CPrimarySkinManager::SubscribeLookAndFeel(&kept);
                  CPrimarySkinManager::UnsubscribeLookAndFeel(&kept);
                  CHECK_IN_CHILD(!(!CPrimarySkinManager::ChangeListener.empty() || CPrimarySkinManager::LookAndFeelListener));
                  kept.SetSkinName(u"after");  // notifies the released listener: must still be alive
                  // Suppressing the skin leaves the look-and-feel with an empty skin name.
                  CSkinManager::SuppressDevExSkin(&kept);
                  CHECK_IN_CHILD(!(!kept.GetSkinName().IsEmpty()));

                  // The skin names come from the registered painters; with these gone only
                  // "VCLStyle" is left.
                  cxLookAndFeelPaintersManager()->Clear();
                  CSkinManager::GetSkinNames(&names);
                  CHECK_IN_CHILD(names.Count() == 1 && names[0] == u"VCLStyle");
                  return 0;
              }),
              0);
}
