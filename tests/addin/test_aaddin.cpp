// The add-in object's entries and host wrappers against a host made of test functions.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "addin/AWE_FormCreator.h"
#include "addin/AWU_AAddIn.h"
#include "addin/AW_AAddIn.h"
#include "addin/AW_AMetaModule.h"
#include "addin/AW_HostLink.h"
#include "addin/KW_FunctionExportMap.h"
#include "addin/VARN_M_CAddIn.h"
#include "platform/vcl/Exceptions.h"

namespace {

// What the host functions below answer and what they were asked. They are plain function pointers
// without an object, so they reach this state through the global gHost.
struct FakeHost {
    std::map<std::string, void*> functions;
    std::vector<std::u16string> boxes;  // caption + "|" + text
    std::vector<std::pair<std::u16string, intptr_t>> dbErrors;
    std::vector<const void*> formClasses;
    int32_t lastError = 0;
    int32_t dbCode = 0;
    std::u16string logPath = u"C:\\Log\\";
    std::vector<std::string> events;
};
FakeHost gHost;

int32_t MessageBox2(intptr_t cookie, const char16_t* text, const char16_t* caption, intptr_t) {
    // The cookie is the one SetUpTestSuite puts in the link, so this checks that the wrapper
    // passes it on.
    EXPECT_EQ(cookie, 99);
    gHost.boxes.push_back(std::u16string(caption) + u"|" + text);
    return 1;
}
void IB_ErrorMessageDlg(intptr_t, const char16_t* text, intptr_t code) { gHost.dbErrors.emplace_back(text, code); }
int32_t GetLastErrorFn(intptr_t) { return gHost.lastError; }
const char16_t* GetLastErrorMessage(intptr_t) { return u"disk on fire"; }
int32_t GetLastIB_ErrCode(intptr_t) { return gHost.dbCode; }
void RegisterFormClass(intptr_t, const void* c) { gHost.formClasses.push_back(c); }
const char16_t* GetLogPath(intptr_t) { return gHost.logPath.c_str(); }
// A full path rather than a bare name, which is why the log file test expects a drive letter in
// the middle of its result.
const char16_t* GetAddInFileNameWithoutExt(intptr_t) { return u"Z:\\lib\\AddIn_VARN_ZENTA"; }

uint32_t Check(uint32_t, uint32_t) { return 1; }
uint32_t Register(AddInLink*, const char*, void* (*)(intptr_t)) { return 1; }
uint32_t ClassId(AddInLink*, const char*) { return 0; }
// GlobalObjectIsBoundWithItsName expects this number as the host handle.
uint32_t Connect(void*, uint32_t) { return 4711; }
// Looks up "Class.Method" in the map. A name left out of it gives null, which is how the tests get
// a host that lacks a function.
void* GetFunction(const char* c, const char* m) {
    auto it = gHost.functions.find(std::string(c) + "." + m);
    return it == gHost.functions.end() ? nullptr : it->second;
}
const HostFunctionTable kTable{&Check, &Register, &ClassId, &Connect, &GetFunction};
// Lives as long as the program, since the global add-in object is bound to it once for all tests.
AddInLink gLink{};

// Only the addresses matter: they stand in for form classes and tell the three apart.
const int kFormA = 1, kFormB = 2, kFormC = 3;

class TestAddIn : public AW::AAddIn {
public:
    UnicodeString GetAddInName() override { return u"Test::AddIn"; }
    // Throws so that a test can see what the entry does with an exception.
    UnicodeString GetVersionText() override { throw Exception(u"no version today"); }
    UnicodeString GetCopyrightText() override { return u"(c) test"; }
    // The value 5 gives a negative result, needed to check the widening to 64 bits.
    int32_t DoCommandLine(intptr_t value) override { return value == 5 ? -1 : 3; }
    void OnShowStartDialog(bool on) override { startDialog = on ? 1 : 0; }
    void Init() override { gHost.events.push_back("Init"); }
    // Stays at -1 until the override is called, so "not called" differs from "called with false".
    int startDialog = -1;
};

struct TestModule {
    explicit TestModule(int) {
        gHost.events.push_back("module");
        // Keeps the address so that the test can delete the module it did not make itself.
        made = this;
    }
    static inline TestModule* made = nullptr;
    static const char* TypeName() { return "Test::Module"; }
};

class AddInObject : public ::testing::Test {
protected:
    // Runs once before the first test, so the functions and the binding are shared by all of them.
    static void SetUpTestSuite() {
        gHost.functions = {
            {"CAddIn.MessageBox2", reinterpret_cast<void*>(&MessageBox2)},
            {"CAddIn.IB_ErrorMessageDlg", reinterpret_cast<void*>(&IB_ErrorMessageDlg)},
            {"CAddIn.GetLastError", reinterpret_cast<void*>(&GetLastErrorFn)},
            {"CAddIn.GetLastErrorMessage", reinterpret_cast<void*>(&GetLastErrorMessage)},
            {"CAddIn.GetLastIB_ErrCode", reinterpret_cast<void*>(&GetLastIB_ErrCode)},
            {"CAddIn.RegisterFormClass", reinterpret_cast<void*>(&RegisterFormClass)},
            {"CAddIn.GetLogPath", reinterpret_cast<void*>(&GetLogPath)},
            {"CAddIn.GetAddInFileNameWithoutExt", reinterpret_cast<void*>(&GetAddInFileNameWithoutExt)},
        };
        // Announced before the binding: these wait for "Init".
        AW::AAddIn::RegisterFormClass(&kFormA);
        AW::AAddIn::RegisterFormClass(&kFormB);
        gLink.hostCookie = 99;
        gLink.hostFunctions = &kTable;
        // The cookie and the function table must be in the link before this call. Later tests
        // expect the object, its name and the host handle to be set.
        QUELV(&gLink);
    }
    template <typename Fn>
    static Fn EntryOf(const char* method) {
        // The map holds untyped pointers, so the caller must name the exact signature; a wrong one
        // is not noticed here.
        return reinterpret_cast<Fn>(KW::CFunctionExportMap::Find("AAddIn", method));
    }
    // Only the records of calls are cleared. The form classes stay, and a test that sets lastError
    // has to put it back itself.
    void SetUp() override {
        gHost.boxes.clear();
        gHost.dbErrors.clear();
        gHost.events.clear();
    }
};

TEST_F(AddInObject, GlobalObjectIsBoundWithItsName) {
    ASSERT_NE(VARN_M::CAddIn::Instance(), nullptr);
    // The cast matters: the link holds the address of the AAddIn part, which need not equal that
    // of the whole object.
    EXPECT_EQ(gLink.addInObject, static_cast<AW::AAddIn*>(VARN_M::CAddIn::Instance()));
    EXPECT_EQ(VARN_M::CAddIn::Instance()->GetHostHandle(), 4711u);
    EXPECT_EQ(UnicodeString(gLink.addInName), u"HLX::KELDRIX_VX");
}

TEST_F(AddInObject, InitMakesModulesFirstAndHandsOverQueuedFormClasses) {
    // Must exist before the first Init below, which is expected to make its module.
    static AW::GMetaModule<TestModule> meta;
    // The add-in's own form units announce their classes too, before this test's two.
    const size_t queued = AW::AAddIn::QueuedFormClasses();
    EXPECT_GE(queued, 2u);
    // Binding alone hands nothing over; the classes wait for Init.
    EXPECT_TRUE(gHost.formClasses.empty());
    TestAddIn addIn;
    EntryOf<void (*)(void*)>("Init")(&addIn);
    EXPECT_EQ(gHost.events, (std::vector<std::string>{"module", "Init"}));
    ASSERT_EQ(gHost.formClasses.size(), queued);
    // The last two entries show that the queue keeps the order of announcement.
    EXPECT_EQ(std::vector<const void*>(gHost.formClasses.end() - 2, gHost.formClasses.end()),
              (std::vector<const void*>{&kFormA, &kFormB}));
    EXPECT_EQ(AW::AAddIn::QueuedFormClasses(), 0u);
    AW::AAddIn::RegisterFormClass(&kFormC);  // after the binding: at once
    EXPECT_EQ(gHost.formClasses.back(), &kFormC);
    // Cleared so that the second Init shows only its own events.
    gHost.events.clear();
    EntryOf<void (*)(void*)>("Init")(&addIn);
    EXPECT_EQ(gHost.events, (std::vector<std::string>{"Init"})) << "the module is made once";
    delete TestModule::made;  // the host owns the module; here the test is the host
}

// Relies on an Init having run, since form classes announced earlier are only queued and do not
// reach the host.
TEST_F(AddInObject, AddInFormCreatorsAnnounceTheirFormClass) {
    TForm* form = nullptr;
    {
        AWE::GAuto_FormCreator<TForm> creator(form, false, true);
        ASSERT_FALSE(gHost.formClasses.empty());
        // Checked before CreateForm: constructing the creator is enough to announce the class.
        EXPECT_EQ(gHost.formClasses.back(), static_cast<const void*>(TForm::StaticClass()));
        creator.CreateForm();
        EXPECT_NE(form, nullptr);
    }
    // The inner block has ended the creator's life by now, and the caller's pointer must have been
    // cleared along with the form.
    EXPECT_EQ(form, nullptr) << "an owning creator frees its form";
}

TEST_F(AddInObject, NoExceptionCrossesTheBoundary) {
    TestAddIn addIn;
    const char16_t* text = nullptr;
    // The override throws, yet the entry must return normally with an empty text, not null, and
    // show the message in one box.
    EXPECT_NO_THROW(text = EntryOf<const char16_t* (*)(void*)>("GetVersionText")(&addIn));
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(std::u16string(text), u"");
    ASSERT_EQ(gHost.boxes.size(), 1u);
    EXPECT_NE(gHost.boxes[0].find(u"no version today"), std::u16string::npos);

    // The default caption needs a host function this host lacks: the message names it.
    EXPECT_EQ(std::u16string(EntryOf<const char16_t* (*)(void*)>("GetCaption")(&addIn)), u"");
    ASSERT_EQ(gHost.boxes.size(), 2u);
    EXPECT_NE(gHost.boxes[1].find(u"CAddIn.GetAppTitle"), std::u16string::npos);
    // An entry called without its object fails cleanly too.
    EXPECT_EQ(EntryOf<int32_t (*)(void*)>("HasHelp")(nullptr), 0);
}

TEST_F(AddInObject, MissingHostFunctionsRaiseOrFallBackWhereAllowed) {
    TestAddIn addIn;
    try {
        addIn.GetAppTitle();
        // Reached only when GetAppTitle returns, so a missing exception counts as a failure.
        ADD_FAILURE() << "expected an exception";
    } catch (const Exception& e) {
        EXPECT_NE(e.Message.ToUtf8().find("CAddIn.GetAppTitle"), std::string::npos);
    }
    // This host function is missing too, but here the wrapper answers "0" instead of raising.
    EXPECT_EQ(addIn.GetAddInFileName(), u"0");
    EXPECT_EQ(addIn.GetAddInFileNameWithoutExt(), u"Z:\\lib\\AddIn_VARN_ZENTA");
}

TEST_F(AddInObject, CommandLine64SignExtendsAndTextEntriesKeepTheirAnswer) {
    TestAddIn addIn;
    auto cmd64 = EntryOf<int32_t (*)(void*, intptr_t, int64_t*)>("DoCommandLine64");
    int64_t result = 0;
    EXPECT_EQ(cmd64(&addIn, 5, &result), -1);
    EXPECT_EQ(result, int64_t(-1));
    // Widened without its sign, -1 would arrive as 0x00000000FFFFFFFF; all 64 bits must be set.
    EXPECT_EQ(static_cast<uint64_t>(result), ~uint64_t(0));
    EXPECT_EQ(cmd64(&addIn, 1, &result), 3);
    EXPECT_EQ(result, 3);

    auto text = EntryOf<const char16_t* (*)(void*)>("GetAddInName");
    auto copyright = EntryOf<const char16_t* (*)(void*)>("GetCopyrightText");
    EXPECT_EQ(std::u16string(text(&addIn)), u"Test::AddIn");
    // The method returns its text by value while the entry returns a bare pointer, so the text
    // must be kept somewhere beyond the call.
    const char16_t* second = copyright(&addIn);
    EXPECT_EQ(std::u16string(second), u"(c) test");
}

TEST_F(AddInObject, StartDialogFlagIsTheLowByte) {
    TestAddIn addIn;
    auto entry = EntryOf<void (*)(void*, intptr_t)>("OnShowStartDialog");
    // 0x100 is not zero, but its low byte is, so the flag must arrive as false; 0x101 has the low
    // byte 1 and gives true.
    entry(&addIn, 0x100);
    EXPECT_EQ(addIn.startDialog, 0);
    entry(&addIn, 0x101);
    EXPECT_EQ(addIn.startDialog, 1);
}

TEST_F(AddInObject, ShowLastErrorChoosesTheDialog) {
    // The default caption needs CAddIn.GetAppTitle, which this host lacks, so the class brings its
    // own.
    class Captioned : public TestAddIn {
        UnicodeString GetCaption() override { return u"Cap"; }
    } addIn;
    gHost.lastError = 0;
    EXPECT_EQ(addIn.ShowLastError(), 0);
    EXPECT_TRUE(gHost.boxes.empty());
    gHost.lastError = 17;
    // With a database code set, the text and the code go to the database dialog.
    gHost.dbCode = 335544;
    EXPECT_EQ(addIn.ShowLastError(), 17);
    ASSERT_EQ(gHost.dbErrors.size(), 1u);
    EXPECT_EQ(gHost.dbErrors[0], std::make_pair(std::u16string(u"disk on fire"), intptr_t(335544)));
    gHost.dbCode = 0;
    EXPECT_EQ(addIn.ShowLastError(), 17);
    // Exactly one box in total also proves that the call with the database code opened none.
    EXPECT_EQ(gHost.boxes, (std::vector<std::u16string>{u"Cap|disk on fire"}));
    // SetUp does not reset this, so it is put back for the tests that follow.
    gHost.lastError = 0;
}

TEST_F(AddInObject, LogFileNameIsComputedOnce) {
    TestAddIn addIn;
    EXPECT_EQ(addIn.GetLogFileName(), u"C:\\Log\\Z:\\lib\\AddIn_VARN_ZENTA.log");
    // A name computed anew would now start with C:\Other\; the old answer shows that the object
    // keeps the first one.
    gHost.logPath = u"C:\\Other\\";
    EXPECT_EQ(addIn.GetLogFileName(), u"C:\\Log\\Z:\\lib\\AddIn_VARN_ZENTA.log");
}

}  // namespace

// Uses no fixture, as the icon comes from the library and no host function is involved.
TEST(AddInIcon, TheLibraryCarriesItsIconAndEveryCallGivesAHandleOfItsOwn) {
    HICON first = AWU::AAddIn::GetAddInIcon();
    ASSERT_NE(first, nullptr);
    shell::IconInfo info;
    ASSERT_TRUE(shell::GetIconInfo(first, info));
    EXPECT_EQ(info.file, u"res:ADDINICON");
    EXPECT_EQ(info.width, 16);
    EXPECT_EQ(info.height, 16);

    HICON second = AWU::AAddIn::GetAddInIcon();
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, first);
    // The first handle is destroyed while the second is still in use: with a shared handle the
    // next check would fail.
    EXPECT_TRUE(DestroyIcon(first));
    EXPECT_TRUE(shell::GetIconInfo(second, info)) << "destroying one handle left the other alone";
    EXPECT_TRUE(DestroyIcon(second));
}
