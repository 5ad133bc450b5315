// Modules through their entry keys, with the emulator's host halves.
#include <gtest/gtest.h>

#include "addin/AW_Modules.h"
#include "baselib/values/BTL_IOStream.h"
#include "platform/vcl/Classes_Streams.h"
#include "host/AddInSession.h"
#include "host/HostApp.h"
#include "host/HostObjects.h"

namespace {

// Calls module objects as the host does, through entries looked up by class and method name, with
// the object passed as a plain pointer. The probe classes override just enough to show which
// virtual method an entry reaches and what value arrives there. The fixture registers the
// emulator's methods first and then binds one session for the whole suite. Detection runs the
// other way: the add-in reports through a table of plain functions, which log into gDetection.
class ImportOnly : public AW::AM_PwrInstTester {
public:
    ImportOnly() : AM_PwrInstTester(0, true) {}
    UnicodeString GetCaption() override { return u"Probe"; }
    UnicodeString GetVersionText() override { return u"Version 9"; }
    int32_t Import() override { return 42; }
};

class Import2Probe : public AW::AM_PwrInstTester {
public:
    Import2Probe() : AM_PwrInstTester(0, false) {}
    UnicodeString GetCaption() override { return u""; }
    UnicodeString GetVersionText() override { return u""; }
    // Hands its flag back as a number, so a test can see which bool the entry made of the host's
    // integer.
    int32_t Import2(bool flag) override { return flag ? 1 : 0; }
};

class Device : public AW::ADevice {
public:
    UnicodeString GetCaption() override { return u"dev"; }
    UnicodeString GetVersionText() override { return u"1"; }
};

class Tester : public AW::AM_Tester {
public:
    UnicodeString GetCaption() override { return u""; }
    UnicodeString GetVersionText() override { return u""; }
    // Reports a port, a null device and a real one in turn, then returns Notify's answer, so the
    // entry's result shows that the whole sequence ran.
    int32_t DetectTester(AW::ADetectionHandler* h) override {
        h->ShowPort("COM3", "115200");
        h->DeviceFound(nullptr);
        Device d;
        // Set by hand so that the log holds a known number, "device 31".
        d.hostHandle = 31;
        h->DeviceFound(&d);
        return h->Notify();
    }
};

class Persistent : public ImportOnly {
public:
    void Write(BTL::COutStream& out) override { out << "state=" << 42; }
    void Read(BTL::CInStream& in) override {
        // Zeroed and longer than the 6 characters of "state=", so the text stays terminated after
        // the raw read; the number behind it is then parsed as an integer.
        char buf[16] = {};
        in.read(buf, 6);
        in >> value;
        tag = buf;
    }
    std::string tag;
    int value = 0;
};

// The table's functions take no context argument, so their log has to be global. The detection
// test clears it first.
std::vector<std::string> gDetection;
void ShowPort(const char* p, const char* b) { gDetection.push_back(std::string(p) + "@" + b); }
void DeviceFound(intptr_t h) { gDetection.push_back("device " + std::to_string(h)); }
int32_t Notify() { return 7; }

class Modules : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        host::RegisterAddInMethods();
        host::RegisterObjectMethods();
        session = new host::AddInSession(ZENTA_ADDIN_PATH);
        ASSERT_TRUE(session->Bind());
    }
    static void TearDownTestSuite() { delete session; }
    // Fn is not checked against the entry, so it must match the entry's real signature exactly.
    // ASSERT macros need a void function; here a missing entry is therefore reported with its name
    // and the null pointer is still returned.
    template <typename Fn>
    static Fn Entry(const char* c, const char* m) {
        auto fn = session->EntryAs<Fn>(c, m);
        EXPECT_NE(fn, nullptr) << c << "." << m;
        return fn;
    }
    static host::AddInSession* session;
};
host::AddInSession* Modules::session = nullptr;

TEST_F(Modules, DefaultImportChainAndAnswersWithoutOverrides) {
    auto* module = new ImportOnly;
    EXPECT_EQ(host::LiveObjects("CM_PwrInstTester"), 1u);
    EXPECT_EQ(Entry<int32_t (*)(void*)>("AM_InstallationTester", "Import")(module), 42);
    // ImportOnly overrides neither Import2 nor Import3, so 42 shows that their defaults lead back
    // to Import.
    EXPECT_EQ(Entry<int32_t (*)(void*, intptr_t)>("AM_InstallationTester", "Import2")(module, 0), 42);
    EXPECT_EQ(Entry<int32_t (*)(void*, intptr_t)>("AM_InstallationTester", "Import3")(module, 5), 42);
    for (const char* m : {"Open", "Close", "IsActive"}) EXPECT_EQ(Entry<int32_t (*)(void*)>("AModule", m)(module), 1) << m;
    EXPECT_EQ(Entry<int32_t (*)(void*)>("AModule", "HasHelp")(module), 0);
    UnicodeString text;
    // A string result is written through a pointer that comes before the object in the argument
    // list.
    Entry<void (*)(UnicodeString*, void*)>("AModule", "GetCaption")(&text, module);
    EXPECT_EQ(text, u"Probe");
    Entry<void (*)(UnicodeString*, void*)>("AModule", "GetVersionText")(&text, module);
    EXPECT_EQ(text, u"Version 9");
    AW::CTesterInfo info;
    EXPECT_EQ(Entry<int32_t (*)(void*, AW::CTesterInfo*)>("AM_InstallationTester", "GetTesterInfo")(module, &info), 0);
    delete module;  // the add-in drops it: the host half goes with it
    EXPECT_EQ(host::LiveObjects("CM_PwrInstTester"), 0u);
}

TEST_F(Modules, Import3PassesTrueOnlyForOne) {
    Import2Probe module;
    auto import3 = Entry<int32_t (*)(void*, intptr_t)>("AM_InstallationTester", "Import3");
    EXPECT_EQ(import3(&module, 1), 1);
    // 2 and -1 are not zero and still arrive as false: Import3 compares with 1 and does not
    // convert.
    for (intptr_t v : {0, 2, -1}) EXPECT_EQ(import3(&module, v), 0) << v;
    // Import2 takes the lowest byte of its value.
    auto import2 = Entry<int32_t (*)(void*, intptr_t)>("AM_InstallationTester", "Import2");
    // 0x100 has the low byte 0x00 and gives false, although the whole value is not zero; 0x101 has
    // 0x01 and gives true.
    EXPECT_EQ(import2(&module, 0x100), 0);
    EXPECT_EQ(import2(&module, 0x101), 1);
}

TEST_F(Modules, DelObjectDropsTheModuleWithoutDelLink) {
    auto* module = new ImportOnly;
    // Read beforehand, because the module no longer exists after DelObject.
    int handle = module->hostHandle;
    Entry<void (*)(void*)>("AModule", "DelObject")(module);
    EXPECT_NE(host::FindObject(handle), nullptr) << "the host half is the host's to drop";
    // Without this the host half would stay behind and be counted by LiveObjects in another test.
    host::RemoveObject(handle);
}

TEST_F(Modules, DetectionReportsThroughTheHostTable) {
    gDetection.clear();
    Tester tester;
    // Filled by position, so the order must be port, device, notify.
    AW::DetectionFunctions table{&ShowPort, &DeviceFound, &Notify};
    EXPECT_EQ(Entry<int32_t (*)(void*, const AW::DetectionFunctions*)>("AM_Tester", "DetectTester")(&tester, &table), 7);
    EXPECT_EQ(gDetection, (std::vector<std::string>{"COM3@115200", "device 31"})) << "a null device is not reported";
}

TEST_F(Modules, ObjectsWriteAndReadThroughTheHostsStream) {
    Persistent object;
    TMemoryStream stream;
    stream.Write("xx", 2);  // writing goes on at the stream's position
    Entry<void (*)(void*, TStream*)>("AObject", "Write")(&object, &stream);
    std::string bytes(reinterpret_cast<const char*>(stream.Memory()), static_cast<size_t>(stream.Size()));
    // The two bytes already there are kept, and the 8 characters of "state=42" follow without a
    // terminator.
    EXPECT_EQ(bytes, "xxstate=42");
    TMemoryStream input;
    input.Write("state=7", 7);  // reading starts at the beginning, wherever the stream stands
    // The stream now stands at 7, its end; a read from there would find nothing.
    Entry<void (*)(void*, TStream*)>("AObject", "Read")(&object, &input);
    EXPECT_EQ(object.tag, "state=");
    EXPECT_EQ(object.value, 7);
    EXPECT_NE(Entry<void (*)(void*, intptr_t, TStream*)>("AM_Tester", "GetMemo"), nullptr);
}

TEST_F(Modules, ModuleEntriesWithoutTheirObjectFailCleanly) {
    EXPECT_EQ(Entry<int32_t (*)(void*)>("AM_InstallationTester", "Import")(nullptr), 0);
    // Preset text tells an entry that leaves the result alone from one that writes an empty
    // string.
    UnicodeString text = u"unchanged";
    Entry<void (*)(UnicodeString*, void*)>("ADevice", "GetCaption")(&text, nullptr);
    EXPECT_EQ(text, u"unchanged");
}

}  // namespace
