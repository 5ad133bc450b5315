// The instrument driver against the simulator on a real pseudo-terminal: identification,
// read-out, faults, retries, detection failures, uploads and the tester list.
#include <gtest/gtest.h>

#include <algorithm>

#include "instrument/DriverFixture.h"
#include "instrument/Win_com_utilities.h"

using namespace testing_support;
using VARN_M::CDriver;

namespace {

struct DialectCase {
    const char* dialect;
    bool xml;
};

class Dialects : public DriverTest, public ::testing::WithParamInterface<DialectCase> {};

TEST_P(Dialects, IdentifiesAndReadsALargeDataSet) {
    const DialectCase c = GetParam();
    std::string data = DataSet(300 * 1024);
    WriteAll(tmp / "data.xml", data);
    Start(c.dialect, {"--order-no", "t841c", "--type", "ZENTA 250", "--maker", "", "--serial", "A-17", "--firmware",
                      "2.4", "--xml-version", "1.7"});
    ASSERT_TRUE(VARN_M::ConnectInstrument(slot, progress, false)) << SimLog();
    ASSERT_NE(slot, nullptr);
    EXPECT_EQ(slot->IsXmlDialect(), c.xml);
    EXPECT_EQ(VARN_M::TesterOrderNumber(), "T841C");
    EXPECT_EQ(VARN_M::TesterIdentity().type, u"ZENTA 250");
    EXPECT_EQ(VARN_M::TesterIdentity().manufacturer, u"VARDUN HESKEL");  // an empty answer
    EXPECT_EQ(VARN_M::TesterIdentity().serialNumber, u"A-17");
    EXPECT_EQ(VARN_M::TesterIdentity().firmware, u"2.4");
    EXPECT_EQ(slot->XmlVersion(), "1.7");
    COMMTIMEOUTS t;
    ASSERT_TRUE(slot->Port()->GetTimeouts(&t));
    EXPECT_EQ(t.ReadIntervalTimeout, MAXDWORD);  // the fast set after a detection
    EXPECT_EQ(t.ReadTotalTimeoutConstant, 2000u);
    EXPECT_EQ(progress.ports, std::vector<std::string>{"COM 9@115200"});
    EXPECT_TRUE(boxes.empty());

    UnicodeString out;
    ASSERT_TRUE(VARN_M::ReadInstrumentData(out, slot, progress));
    EXPECT_EQ(slot, nullptr) << "the read-out deletes the driver";
    // The plain dialect hands the bytes over as they came; an envelope's payload has been read
    // by an XML parser.
    EXPECT_EQ(AnsiString(out).str(), c.xml ? FromEnvelope(data) : data);
    EXPECT_EQ(services->saved[u"KELDRIX_ZENTA_Temp_Sequences.zrq"], ReadAll(tmp / "sequences.xml"));
    if (c.xml) {
        EXPECT_EQ(services->saved[u"KELDRIX_ZENTA_Temp_Lang.zrq"], ReadAll(tmp / "translation.xml"));
        VARN_M::CTranslationTable table = VARN_M::LoadTranslationTable(progress);
        EXPECT_EQ(table[u"a"], u"Alpha");
    } else {
        EXPECT_EQ(services->saved.count(u"KELDRIX_ZENTA_Temp_Lang.zrq"), 0u);
    }
    EXPECT_GT(progress.steps, 300 * 1024 / 250 / 2) << "the bar moves every 250 bytes";
    EXPECT_TRUE(boxes.empty());
}

INSTANTIATE_TEST_SUITE_P(BothDialects, Dialects,
                         ::testing::Values(DialectCase{"plain", false}, DialectCase{"xml", true}),
                         [](const auto& info) { return std::string(info.param.dialect); });

struct FaultCase {
    const char* fault;
    const char* dialect;
    int tries;        // data-set reads the simulator receives
    const char* box;  // the one box: its text, or how it begins when a reason follows
    const char* why;  // part of the reason that follows, or ""
    bool handedOut;   // the data set is handed out although the read-out failed
};

// What the user is told when a read-out fails: the data could not be read completely; the
// instrument did not send its data set; its data arrived but do not parse; the line hung up.
const char kReadOutFailed[] = "T300001241;";
const char kDataSetNotSent[] = "T300001280;";
const char kUnreadable[] = "T300001282;\n\n";
const char kLineGone[] = "T300001241;\n\nT300001283;";

class Faults : public DriverTest, public ::testing::WithParamInterface<FaultCase> {};

TEST_P(Faults, ReadOutFailsAndNothingIsWritten) {
    const FaultCase c = GetParam();
    std::vector<std::string> args = {"--fault", c.fault, "--gap-ms", "3000"};
    // One gap longer than every time-out: the retries meet an instrument that is still busy.
    if (std::string(c.fault) == "gap") args.insert(args.end(), {"--fault-times", "1"});
    Start(c.dialect, args);
    ASSERT_TRUE(VARN_M::ConnectInstrument(slot, progress, false));
    UnicodeString out;
    EXPECT_FALSE(VARN_M::ReadInstrumentData(out, slot, progress));
    EXPECT_EQ(slot, nullptr);
    EXPECT_EQ(out.IsEmpty(), !c.handedOut);
    EXPECT_TRUE(services->saved.empty()) << "no sequences, no translation file";
    std::string command = std::string(c.dialect) == "xml" ? "RX DATABASEXML:GET:DATA" : "RX XML:GET:ALL";
    EXPECT_EQ(WaitForLines(command, c.tries), c.tries);
    // Every failure is told once, in the read-out's own words: a reply that does not parse
    // too, with the reader's reason.
    ASSERT_EQ(boxes.size(), 1u) << (boxes.empty() ? "" : boxes[0]);
    if (*c.why) {
        EXPECT_EQ(boxes[0].rfind(c.box, 0), 0u) << boxes[0];
        EXPECT_NE(boxes[0].find(c.why), std::string::npos) << boxes[0];
    } else {
        EXPECT_EQ(boxes[0], c.box);
    }
}

INSTANTIATE_TEST_SUITE_P(EveryFault, Faults,
                         ::testing::Values(FaultCase{"silence", "xml", 3, kDataSetNotSent, "", false},
                                           FaultCase{"reply200", "xml", 3, kReadOutFailed, "", false},
                                           FaultCase{"reply200", "plain", 3, kReadOutFailed, "", false},
                                           FaultCase{"error-code", "xml", 3, kReadOutFailed, "", false},
                                           FaultCase{"error-code", "plain", 1, kReadOutFailed, "", true},
                                           FaultCase{"garbled", "xml", 1, kUnreadable, "tags mismatch",
                                                     false},
                                           FaultCase{"truncated", "xml", 3, kReadOutFailed, "", false},
                                           FaultCase{"truncated", "plain", 3, kReadOutFailed, "", false},
                                           FaultCase{"gap", "xml", 3, kReadOutFailed, "", false},
                                           FaultCase{"hangup", "xml", 1, kLineGone, "", false},
                                           FaultCase{"hangup", "plain", 1, kLineGone, "", false}),
                         [](const auto& info) {
                             std::string n = std::string(info.param.fault) + "_" + info.param.dialect;
                             for (char& ch : n)
                                 if (ch == '-') ch = '_';
                             return n;
                         });

// The plain dialect's bytes are the instrument's 8-bit code page and reach the read-out as they
// stand; the XML dialect's envelope is read as UTF-8. Either way the data set arrives as the same
// 8-bit text, where a character the code page lacks has become "?".
TEST_F(DriverTest, BothDialectsHandOverTheSameEightBitText) {
    WriteAll(tmp / "data.xml",
             "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<KELDRIX_M><ROOM txt=\"Büro\" unit=\"MΩ\" "
             "section=\"1,5 mm²\" name=\"Bäckerei Hollmann\"/></KELDRIX_M>");
    const std::string expected =
        "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<KELDRIX_M><ROOM txt=\"B\xFCro\" unit=\"M?\" "
        "section=\"1,5 mm\xB2\" name=\"B\xE4"
        "ckerei Hollmann\"/></KELDRIX_M>";
    struct Case {
        const char* dialect;
        std::vector<std::string> extra;
        std::string expected;
    } const cases[] = {
        {"xml", {}, expected},
        {"plain", {}, expected},
        // Latin-1 has "ü" where 1252 has it, and no "Ω" either.
        {"plain", {"--code-page", "28591"}, expected},
        // ASCII keeps nothing of them.
        {"plain",
         {"--code-page", "20127"},
         "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<KELDRIX_M><ROOM txt=\"B?ro\" unit=\"M?\" "
         "section=\"1,5 mm?\" name=\"B?ckerei Hollmann\"/></KELDRIX_M>"},
    };
    for (const Case& c : cases) {
        Start(c.dialect, c.extra);
        ASSERT_TRUE(VARN_M::ConnectInstrument(slot, progress, false)) << c.dialect;
        UnicodeString out;
        ASSERT_TRUE(VARN_M::ReadInstrumentData(out, slot, progress)) << c.dialect;
        EXPECT_EQ(AnsiString(out).str(), c.expected) << c.dialect;
        EXPECT_EQ(out.Pos(u"Büro") > 0, c.expected.find("B\xFCro") != std::string::npos) << c.dialect;
        sim.reset();
    }
    EXPECT_TRUE(boxes.empty());
}

// A read-out that ends half-way tells the user so, once; the user's own cancel is told nothing.
TEST_F(DriverTest, AReadOutThatFailsHalfWayIsReported) {
    std::string translation = "<sl:LANGUAGES><sl:MoFile Culture=\"de-DE\"><sl:TRANSLATIONS>";
    for (int i = 0; i < 200; ++i)
        translation += "<sl:T Key=\"k" + std::to_string(i) + "\">Text " + std::to_string(i) + "</sl:T>";
    WriteAll(tmp / "translation.xml", translation + "</sl:TRANSLATIONS></sl:MoFile></sl:LANGUAGES>");
    struct Case {
        const char* name;
        const char* dialect;
        std::vector<std::string> extra;
        const char* cancelInPhase;
        std::vector<std::string> boxes;
        bool dataHandedOut;
    } const cases[] = {
        {"line hangs up in the data set", "plain", {"--fault", "hangup"}, "", {kLineGone}, false},
        {"data set cut short", "xml", {"--fault", "truncated"}, "", {kReadOutFailed}, false},
        {"line hangs up in the translation file",
         "xml",
         {"--fault", "hangup", "--fault-on", "DATABASEXML:GET:TRANSLATIONFILE"},
         "",
         {kLineGone},
         true},
        {"translation file cut short",
         "xml",
         {"--fault", "truncated", "--fault-on", "DATABASEXML:GET:TRANSLATIONFILE"},
         "",
         {kReadOutFailed},
         true},
        {"cancel in the translation file", "xml", {}, "translation", {}, true},
    };
    for (const Case& c : cases) {
        boxes.clear();
        progress.calls.clear();
        Start(c.dialect, c.extra);
        ASSERT_TRUE(VARN_M::ConnectInstrument(slot, progress, false)) << c.name;
        progress.cancelInPhase = c.cancelInPhase;
        UnicodeString out;
        EXPECT_FALSE(VARN_M::ReadInstrumentData(out, slot, progress)) << c.name;
        EXPECT_EQ(slot, nullptr) << c.name;
        EXPECT_FALSE(progress.running) << c.name << ": the phase is ended";
        EXPECT_EQ(boxes, c.boxes) << c.name;
        EXPECT_EQ(out.IsEmpty(), !c.dataHandedOut) << c.name;
        if (*c.cancelInPhase) {
            EXPECT_EQ(WaitForLines("RX XML:ABORT", 1), 1) << c.name;
        }
        sim.reset();
    }
}

TEST_F(DriverTest, ARetryAfterSilenceSucceeds) {
    Start("xml", {"--fault", "silence", "--fault-times", "1"});
    ASSERT_TRUE(VARN_M::ConnectInstrument(slot, progress, false));
    UnicodeString out;
    EXPECT_TRUE(VARN_M::ReadInstrumentData(out, slot, progress));
    EXPECT_EQ(AnsiString(out).str(), FromEnvelope(ReadAll(tmp / "data.xml")));
    EXPECT_EQ(CountLines(SimLog(), "RX DATABASEXML:GET:DATA"), 2);
}

TEST_F(DriverTest, AConfiguredPortThatCannotBeOpenedIsInUse) {
    Start("xml");
    HANDLE other = CreateFileW(u"\\\\.\\COM9", GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(other, INVALID_HANDLE_VALUE);
    EXPECT_FALSE(VARN_M::ConnectInstrument(slot, progress, false));
    CloseHandle(other);
    EXPECT_EQ(slot, nullptr);
    EXPECT_EQ(boxes, std::vector<std::string>{"T300001200;T300001211;"});
    EXPECT_EQ(CountLines(SimLog(), "RX IDNXML:GET:ORDERNO"), 0);
}

TEST_F(DriverTest, AnInstrumentThatNeverAnswersIsNotFound) {
    Start("xml", {"--fault", "silence", "--fault-on", "IDN"});
    EXPECT_FALSE(VARN_M::ConnectInstrument(slot, progress, false));
    EXPECT_EQ(slot, nullptr);
    EXPECT_EQ(boxes, std::vector<std::string>{"T300001150;"});
    // Each probe is one try.
    EXPECT_EQ(CountLines(SimLog(), "RX IDNXML:GET:ORDERNO"), 1);
    EXPECT_EQ(CountLines(SimLog(), "RX IDN:GET:ORDERNO"), 1);
}

// The detection's replies end only at their time-outs: while it waits its bar moves on, so a
// user sees that it works.
TEST_F(DriverTest, TheDetectionsBarMovesWhileItWaits) {
    setenv("ZENTA_SERIAL_TIME_SCALE", "0.1", 1);  // two silent probes of 15 s: 3 s
    Start("xml", {"--fault", "silence", "--fault-on", "IDN"});
    EXPECT_FALSE(VARN_M::ConnectInstrument(slot, progress, false));
    EXPECT_GE(progress.steps, 1) << "the bar stood still for the whole detection";
}

// A Cancel pressed while a reply is waited for ends the work at once, not after the time-outs.
TEST_F(DriverTest, ACancelWhileTheLineIsWaitedForEndsTheWorkAtOnce) {
    Start("xml", {"--fault", "silence", "--fault-on", "IDN"});
    progress.cancelAtCheck = 5;  // the first check is the port's; the next ones come while waiting
    EXPECT_FALSE(VARN_M::ConnectInstrument(slot, progress, false));
    EXPECT_EQ(slot, nullptr);
    EXPECT_TRUE(boxes.empty()) << "a cancel needs no message";
    EXPECT_EQ(CountLines(SimLog(), "RX IDNXML:GET:ORDERNO"), 1);
    EXPECT_EQ(CountLines(SimLog(), "RX IDN:GET:ORDERNO"), 0) << "the plain probe came after the cancel";
    EXPECT_EQ(CountLines(SimLog(), "RX XML:ABORT"), 1);
    sim.reset();

    // The same while the data set is waited for.
    Start("xml", {"--fault", "silence"});
    ASSERT_TRUE(VARN_M::ConnectInstrument(slot, progress, false));
    const int aborts = CountLines(SimLog(), "RX XML:ABORT");  // the log goes on from the first run
    progress.cancelAtCheck = progress.checks + 1;
    UnicodeString out;
    EXPECT_FALSE(VARN_M::ReadInstrumentData(out, slot, progress));
    EXPECT_EQ(slot, nullptr);
    EXPECT_TRUE(boxes.empty()) << "a cancel needs no message";
    EXPECT_EQ(CountLines(SimLog(), "RX DATABASEXML:GET:DATA"), 1) << "a cancel is not retried";
    EXPECT_EQ(CountLines(SimLog(), "RX XML:ABORT"), aborts + 1);
}

// The abort is the last word of a cancelled transfer: a line that stays silent for one read
// time-out gets no second try, and the user learns that it was not heard.
TEST_F(DriverTest, AnAbortThatIsNotAnsweredIsToldAfterOneReadTimeOut) {
    Start("xml", {"--fault", "silence", "--fault-on", "XML:ABORT"});
    progress.cancelAtCheck = 5;  // while the first probe waits out its time-out after its answer
    EXPECT_FALSE(VARN_M::ConnectInstrument(slot, progress, false));
    EXPECT_EQ(slot, nullptr);
    EXPECT_EQ(boxes, std::vector<std::string>{"T300010110;"});
    EXPECT_EQ(std::count(progress.calls.begin(), progress.calls.end(), "abort"), 1);
    EXPECT_EQ(WaitForLines("RX XML:ABORT", 1), 1);
    usleep(300000);
    EXPECT_EQ(CountLines(SimLog(), "RX XML:ABORT"), 1);
}

TEST_F(DriverTest, UnsupportedAndCompatibleModels) {
    Start("plain", {"--order-no", "T999X"});
    EXPECT_FALSE(VARN_M::ConnectInstrument(slot, progress, false));
    EXPECT_TRUE(VARN_M::TesterOrderNumber().IsEmpty());
    EXPECT_EQ(CountLines(SimLog(), "RX IDN:GET:TYPE"), 0);
    boxes.clear();
    // A compatible model that the user declines ends the detection quietly.
    services->compatible = {"T999X"};
    services->confirmModel = false;
    EXPECT_FALSE(VARN_M::ConnectInstrument(slot, progress, false));
    EXPECT_EQ(services->modelChecks, 1);
    EXPECT_TRUE(boxes.empty());
    ASSERT_NE(slot, nullptr) << "the driver stays for the caller";
    services->confirmModel = true;
    EXPECT_TRUE(VARN_M::ConnectInstrument(slot, progress, false));
    EXPECT_EQ(VARN_M::TesterOrderNumber(), "T999X");
}

TEST_F(DriverTest, ScanSkipsPortsWithoutAnInstrumentAndUsesTheBluetoothRate) {
    Start("xml", {}, "BthModem0");
    std::string entry = std::string("COM2=/dev/null,Serial0;COM9=") + sim->device() + ",BthModem0";
    setenv("ZENTA_SERIAL_PORTS", entry.c_str(), 1);
    services->settings.UsedPort = -1;
    CDriver driver;
    WIN::CComNoList ports;
    driver.GetAvailablePorts(ports);
    EXPECT_EQ(ports, (WIN::CComNoList{WIN::ECom(1), WIN::ECom(8)}));
    EXPECT_TRUE(driver.Detect(progress, false));
    EXPECT_EQ(progress.ports, (std::vector<std::string>{"COM 2@115200", "COM 9@28800"}));
    EXPECT_EQ(CDriver::RateFor("USBSER000", WIN::Baud115200), WIN::Baud115200);
    EXPECT_EQ(CDriver::RateFor("", WIN::Baud9600), WIN::Baud9600);
}

TEST_F(DriverTest, CancelDuringTheReadOutAbortsTheTransfer) {
    WriteAll(tmp / "data.xml", DataSet(20000));
    Start("xml");
    ASSERT_TRUE(VARN_M::ConnectInstrument(slot, progress, false));
    progress.steps = 0;
    progress.cancelAtStep = 5;
    UnicodeString out;
    EXPECT_FALSE(VARN_M::ReadInstrumentData(out, slot, progress));
    EXPECT_EQ(slot, nullptr);
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(CountLines(SimLog(), "RX DATABASEXML:GET:DATA"), 1) << "a cancel is not retried";
    EXPECT_EQ(CountLines(SimLog(), "RX XML:ABORT"), 1);
}

TEST_F(DriverTest, DatabaseUploadSendsOneLinePerTag) {
    Start("xml", {"--xml-version", "3.1"});
    ASSERT_TRUE(VARN_M::ConnectInstrument(slot, progress, false));
    AnsiString doc = "<?xml version=\"1.0\"?>\n<KELDRIX v=\"XML_VERSION\">\n\t<A>x</A>\n</KELDRIX>\ntrailing";
    EXPECT_TRUE(slot->UploadDatabase(doc, &progress));
    EXPECT_EQ(ReadAll(tmp / "up/database.xml"),
              "<?xml version=\"1.0\"?>\n<KELDRIX v=\"3.1\">\n<A>\nx</A>\n</KELDRIX>\n");
    EXPECT_TRUE(boxes.empty());
}

// Mode 1 sends back the sequences of the last read-out, mode 0 the default sequences installed in
// the add-in's data folder; without them nothing is sent and the upload answers false.
TEST_F(DriverTest, SequencesUploadSendsTheLastReadOutOrTheDefaults) {
    const std::string defaults = "<KELDRIX>\n<DEF/>\n</KELDRIX>";
    const std::string readOut = "<KELDRIX><READ/></KELDRIX>";
    struct Case {
        const char* name;
        int mode;
        bool installed;    // the default sequences are in the data folder
        bool readOutKept;  // the last read-out's sequences are in the working folder
        bool olderCopy;    // a working copy of the defaults is left from before
        const char* sent;  // what the instrument receives, nullptr for nothing
    } const cases[] = {
        {"mode 1 without defaults", 1, false, true, false, "<KELDRIX>\n<READ/>\n</KELDRIX>\n"},
        {"mode 1 with defaults", 1, true, true, false, "<KELDRIX>\n<READ/>\n</KELDRIX>\n"},
        {"mode 1 without a read-out", 1, true, false, false, nullptr},
        {"mode 0", 0, true, true, false, "<KELDRIX>\n<DEF/>\n</KELDRIX>\n"},
        {"mode 0 without defaults", 0, false, true, false, nullptr},
        {"mode 0 with an older copy only", 0, false, true, true, nullptr},
        {"mode 2", 2, true, true, false, nullptr},
    };
    Start("xml");
    ASSERT_TRUE(VARN_M::ConnectInstrument(slot, progress, false));
    services->settings.SendSleepTimeBetweenLines = 10;
    int uploads = 0;
    for (const Case& c : cases) {
        std::filesystem::remove(tmp / "data/KELDRIX_ZENTA_ZRQ_Def_Sequences.zrq");
        std::filesystem::remove(tmp / "work/KELDRIX_ZENTA_ZRQ_Def_Sequences.zrq");
        std::filesystem::remove(tmp / "work/KELDRIX_ZENTA_Temp_Sequences.zrq");
        std::filesystem::remove(tmp / "up/sequences.xml");
        if (c.installed) WriteAll(tmp / "data/KELDRIX_ZENTA_ZRQ_Def_Sequences.zrq", defaults);
        if (c.olderCopy) WriteAll(tmp / "work/KELDRIX_ZENTA_ZRQ_Def_Sequences.zrq", defaults);
        if (c.readOutKept) WriteAll(tmp / "work/KELDRIX_ZENTA_Temp_Sequences.zrq", readOut);
        services->settings.ExportSequences = c.mode;
        EXPECT_EQ(slot->UploadSequences(&progress), c.sent != nullptr) << c.name;
        if (c.sent) ++uploads;
        EXPECT_EQ(WaitForLines("RX DATABASEXML:SET:SEQUENCES", uploads), uploads) << c.name;
        if (!c.sent) continue;
        // The simulator keeps the document once its closing line has come.
        for (int i = 0; i < 100 && ReadAll(tmp / "up/sequences.xml") != c.sent; ++i)
            usleep(50000);
        EXPECT_EQ(ReadAll(tmp / "up/sequences.xml"), c.sent) << c.name;
    }
    EXPECT_TRUE(boxes.empty());
}

// The instrument adds the item but its answer is lost or comes after the wait: the item is
// there, and a second try would add it twice.
class LostAddReply : public DriverTest, public ::testing::WithParamInterface<std::pair<const char*, const char*>> {};

TEST_P(LostAddReply, TheItemIsAddedOnce) {
    const auto [fault, ms] = GetParam();
    Start("plain", {"--fault", fault, "--fault-on", "SLL:ITEMS:ADD", "--fault-times", "1", "--gap-ms", ms});
    ASSERT_TRUE(VARN_M::ConnectInstrument(slot, progress, false));
    bool added = false;
    EXPECT_TRUE(slot->AddSelectionListItem({"8", "Carl Dorn"}, added, &progress)) << SimLog();
    EXPECT_TRUE(added);
    EXPECT_TRUE(slot->AddSelectionListItem({"9", "Eva Fink"}, added, &progress)) << SimLog();
    EXPECT_EQ(ReadAll(tmp / "up/list24.txt"), "8 Carl Dorn\n9 Eva Fink\n") << SimLog();
    EXPECT_EQ(CountLines(SimLog(), "RX SLL:ITEMS:ADD 24 8 Carl Dorn"), 1) << SimLog();
}

INSTANTIATE_TEST_SUITE_P(SilentOrLate, LostAddReply,
                         ::testing::Values(std::make_pair("silence", "0"), std::make_pair("late", "180"),
                                           std::make_pair("late", "300")),
                         [](const auto& info) { return std::string(info.param.first) + "_" + info.param.second; });

TEST_F(DriverTest, TesterListAddsOnlyWhatIsMissingAndRefusesControlCharacters) {
    Start("plain", {"--list-max", "2", "--list-item", "7 Anna Berg"});
    ASSERT_TRUE(VARN_M::ConnectInstrument(slot, progress, false));
    EXPECT_TRUE(slot->IsSelectionListEditable());
    bool added = true;
    EXPECT_TRUE(slot->AddSelectionListItem({"7", "Anna Berg"}, added, &progress));
    EXPECT_FALSE(added);
    EXPECT_TRUE(slot->AddSelectionListItem({"8", "Carl Dorn"}, added, &progress));
    EXPECT_TRUE(added);
    EXPECT_FALSE(slot->AddSelectionListItem({"9", "Eva Fink"}, added, &progress)) << "the list is full";
    EXPECT_FALSE(added);
    EXPECT_EQ(ReadAll(tmp / "up/list24.txt"), "7 Anna Berg\n8 Carl Dorn\n");
    EXPECT_THROW(slot->AddSelectionListItem({"9", "Eva\nSLL:LIST:CLEAR 24"}, added, &progress), EArgumentException);
    EXPECT_THROW(slot->AddSelectionListItem({"9\r", "Eva"}, added, &progress), EArgumentException);
    EXPECT_EQ(CountLines(SimLog(), "RX SLL:LIST:CLEAR 24"), 0);
    EXPECT_TRUE(slot->ClearSelectionList());
    EXPECT_EQ(ReadAll(tmp / "up/list24.txt"), "");
}

TEST(DriverProtocol, StatusField) {
    struct Case {
        const char* reply;
        bool ok;
        const char* rest;
    } cases[] = {{"0;T841A", true, "T841A"}, {"1;T841A", false, "T841A"}, {"0", true, ""},
                 {"", false, ""},           {";x", false, "x"},        {"abc;1", false, "1"}};
    for (const Case& c : cases) {
        AnsiString r = c.reply;
        EXPECT_EQ(CDriver::CheckStatusField(r), c.ok) << c.reply;
        EXPECT_EQ(r, c.rest) << c.reply;
    }
}

TEST(DriverProtocol, DocumentLines) {
    auto lines = CDriver::SplitDocument(" <a>\t<b XML_VERSION XML_VERSION/>\n text </a> tail", "2");
    EXPECT_EQ(lines, (std::vector<AnsiString>{"<a>", "<b 2 XML_VERSION/>", "text </a>"}));
    EXPECT_TRUE(CDriver::SplitDocument("no tags at all", "2").empty());
}

TEST(DriverProtocol, AbortWithoutAPortShowsNothing) {
    std::vector<std::string> boxes;
    auto old = ui::Install(std::make_unique<RecordingUi>(&boxes));
    auto s = std::make_unique<TestServices>();
    s->settings.LoggingActive = false;
    auto oldServices = VARN_M::InstallServices(std::move(s));
    {
        CDriver driver;
        driver.AbortXml();
    }
    EXPECT_TRUE(boxes.empty());
    VARN_M::InstallServices(std::move(oldServices));
    ui::Install(std::move(old));
}

TEST(DriverProtocol, TranslationTableTakesTheGermanCultureOnly) {
    TestProgress p;
    auto table = VARN_M::ParseTranslationTable(
        "<sl:LANGUAGES><sl:MoFile Culture=\"en-GB\"><sl:TRANSLATIONS><sl:T Key=\"a\">A</sl:T></sl:TRANSLATIONS>"
        "</sl:MoFile><sl:MoFile Culture=\"de-DE\"><sl:TRANSLATIONS><sl:T Key=\"a\">Ah</sl:T><sl:T Key=\"\">x</sl:T>"
        "<sl:T Key=\"b\"/><sl:T Key=\"a\">Ahh</sl:T></sl:TRANSLATIONS></sl:MoFile></sl:LANGUAGES>",
        p);
    EXPECT_EQ(table, (VARN_M::CTranslationTable{{u"a", u"Ahh"}, {u"b", u""}}));
    EXPECT_TRUE(VARN_M::ParseTranslationTable("<broken", p).empty());
    // Only the entries right below the translations of the culture count: not the root, not a
    // translations element one level further down, not an entry two levels down.
    table = VARN_M::ParseTranslationTable(
        "<sl:TRANSLATIONS Key=\"root\"><sl:MoFile Culture=\"de-DE\"><X><sl:TRANSLATIONS><sl:T Key=\"deep\">d</sl:T>"
        "</sl:TRANSLATIONS></X><sl:TRANSLATIONS guid=\"t1\"><sl:T Key=\"c\">C<sl:T Key=\"e\">E</sl:T></sl:T>"
        "</sl:TRANSLATIONS></sl:MoFile></sl:TRANSLATIONS>",
        p);
    EXPECT_EQ(table, (VARN_M::CTranslationTable{{u"c", u"C"}}));
}

}  // namespace
