// Replies as a real instrument may send them, on a real pseudo-terminal: pauses inside a reply,
// replies that start after the time-out, UTF-8 or 8-bit text in either dialect. Each read-out
// must end with the complete, correct data set and working files.
#include <gtest/gtest.h>

#include "instrument/DriverFixture.h"
#include "platform/win/CodePage.h"

using namespace testing_support;

namespace {

// With the tests' time scale the fast read time-out is 100 ms, a failed try is retried 150 ms
// later, and a reply may pause for 750 ms.
const char kPauseMs[] = "400";
// A reply that comes after the first try has ended: before the retry (it waits in the line when
// the retry is sent) or after it (the retry reads it, and its own answer follows).
const char kBeforeRetryMs[] = "180";
const char kAfterRetryMs[] = "300";

struct TimingCase {
    const char* name;
    const char* dialect;
    const char* fault;    // "gap" (a pause inside the reply) or "late" (the reply starts late)
    const char* command;  // the command whose reply misbehaves once
    const char* ms;       // the length of the pause, or how late the reply starts
};

class Timing : public DriverTest, public ::testing::WithParamInterface<TimingCase> {};

TEST_P(Timing, TheReadOutEndsWithTheCompleteFiles) {
    const TimingCase c = GetParam();
    const bool xml = std::string(c.dialect) == "xml";
    std::string sequences = "<KELDRIX>";
    for (int i = 0; i < 40; ++i) sequences += "<SEQ n=\"" + std::to_string(i) + "\" step=\"RISO\"/>";
    sequences += "</KELDRIX>";
    WriteAll(tmp / "sequences.xml", sequences);
    const std::string data = DataSet(6000);
    WriteAll(tmp / "data.xml", data);
    Start(c.dialect, {"--fault", c.fault, "--fault-on", c.command, "--fault-times", "1", "--gap-ms", c.ms});
    ASSERT_TRUE(VARN_M::ConnectInstrument(slot, progress, false)) << SimLog();
    UnicodeString out;
    ASSERT_TRUE(VARN_M::ReadInstrumentData(out, slot, progress)) << SimLog();
    EXPECT_EQ(AnsiString(out).str(), xml ? FromEnvelope(data) : data);
    EXPECT_EQ(services->saved[u"KELDRIX_ZENTA_Temp_Sequences.zrq"], sequences);
    if (xml) {
        EXPECT_EQ(services->saved[u"KELDRIX_ZENTA_Temp_Lang.zrq"], ReadAll(tmp / "translation.xml"));
    }
    // A pause is read through without a retry; a late reply needs one (under load perhaps two).
    if (std::string(c.fault) == "gap") {
        EXPECT_EQ(WaitForLines(std::string("RX ") + c.command, 1), 1);
    } else {
        EXPECT_GE(WaitForLines(std::string("RX ") + c.command, 2), 2);
    }
    EXPECT_TRUE(boxes.empty());
}

INSTANTIATE_TEST_SUITE_P(
    PausesAndLateReplies, Timing,
    ::testing::Values(TimingCase{"pause_in_data_xml", "xml", "gap", "DATABASEXML:GET:DATA", kPauseMs},
                      TimingCase{"pause_in_data_plain", "plain", "gap", "XML:GET:ALL", kPauseMs},
                      TimingCase{"pause_in_translation_xml", "xml", "gap", "DATABASEXML:GET:TRANSLATIONFILE", kPauseMs},
                      TimingCase{"pause_in_sequences_xml", "xml", "gap", "DATABASEXML:GET:SEQUENCES", kPauseMs},
                      TimingCase{"pause_in_sequences_plain", "plain", "gap", "XML:GET:SEQUENCES", kPauseMs},
                      TimingCase{"late_data_before_retry_xml", "xml", "late", "DATABASEXML:GET:DATA", kBeforeRetryMs},
                      TimingCase{"late_data_before_retry_plain", "plain", "late", "XML:GET:ALL", kBeforeRetryMs},
                      TimingCase{"late_data_after_retry_xml", "xml", "late", "DATABASEXML:GET:DATA", kAfterRetryMs},
                      TimingCase{"late_data_after_retry_plain", "plain", "late", "XML:GET:ALL", kAfterRetryMs},
                      TimingCase{"late_translation_xml", "xml", "late", "DATABASEXML:GET:TRANSLATIONFILE",
                                 kAfterRetryMs},
                      TimingCase{"late_sequences_xml", "xml", "late", "DATABASEXML:GET:SEQUENCES", kAfterRetryMs},
                      TimingCase{"late_sequences_plain", "plain", "late", "XML:GET:SEQUENCES", kBeforeRetryMs}),
    [](const auto& info) { return std::string(info.param.name); });

// The plain dialect's translation file is read by the driver alone (the read-out reads it only
// in the XML dialect).
TEST_F(DriverTest, APauseInsideThePlainTranslationFileIsReadThrough) {
    Start("plain", {"--fault", "gap", "--fault-on", "DATABASE:GET:TRANSLATIONFILE", "--gap-ms", kPauseMs});
    ASSERT_TRUE(VARN_M::ConnectInstrument(slot, progress, false));
    UnicodeString out;
    ASSERT_TRUE(slot->ReadTranslationFile(out));
    EXPECT_EQ(AnsiString(out).str(), ReadAll(tmp / "translation.xml"));
    EXPECT_EQ(CountLines(SimLog(), "RX DATABASE:GET:TRANSLATIONFILE"), 1);
}

struct EncodingCase {
    const char* dialect;
    const char* codePage;  // what the simulator sends
    bool bom;              // the file starts with a UTF-8 byte-order mark
};

class Encodings : public DriverTest, public ::testing::WithParamInterface<EncodingCase> {};

// Whatever the instrument sends, the read-out hands over the same 8-bit text: every character
// once, what the ANSI code page lacks as "?".
TEST_P(Encodings, TheDataSetArrivesAsTheSameEightBitText) {
    const EncodingCase c = GetParam();
    const std::string body =
        "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<KELDRIX_M><BUILDING txt=\"Lindenstraße 4\"><ROOM "
        "txt=\"Küche\" unit=\"MΩ\"/></BUILDING></KELDRIX_M>";
    WriteAll(tmp / "data.xml", (c.bom ? "\xEF\xBB\xBF" : "") + body);
    Start(c.dialect, {"--code-page", c.codePage});
    ASSERT_TRUE(VARN_M::ConnectInstrument(slot, progress, false));
    UnicodeString out;
    ASSERT_TRUE(VARN_M::ReadInstrumentData(out, slot, progress)) << SimLog();
    EXPECT_EQ(AnsiString(out).str(), codepage::FromUtf16(codepage::Utf8ToUtf16(body), CP_WINDOWS_1252));
    EXPECT_GT(out.Pos(u"Lindenstraße 4"), 0);
    EXPECT_GT(out.Pos(u"Küche"), 0);
    EXPECT_TRUE(boxes.empty());
}

INSTANTIATE_TEST_SUITE_P(EitherEncodingInEitherDialect, Encodings,
                         ::testing::Values(EncodingCase{"xml", "65001", false}, EncodingCase{"xml", "1252", false},
                                           EncodingCase{"plain", "65001", false},
                                           EncodingCase{"plain", "1252", false}, EncodingCase{"plain", "65001", true},
                                           EncodingCase{"xml", "65001", true}),
                         [](const auto& info) {
                             return std::string(info.param.dialect) + "_" + info.param.codePage +
                                    (info.param.bom ? "_bom" : "");
                         });

struct EmptyCase {
    const char* dialect;
    const char* file;  // the file served empty
    const char* box;
};

class EmptyReplies : public DriverTest, public ::testing::WithParamInterface<EmptyCase> {};

// An instrument that answers with nothing is no broken line: the user is told what came.
TEST_P(EmptyReplies, AreToldForWhatTheyAre) {
    const EmptyCase c = GetParam();
    WriteAll(tmp / c.file, "");
    Start(c.dialect);
    ASSERT_TRUE(VARN_M::ConnectInstrument(slot, progress, false));
    UnicodeString out;
    EXPECT_FALSE(VARN_M::ReadInstrumentData(out, slot, progress));
    EXPECT_EQ(boxes, std::vector<std::string>{c.box});
}

INSTANTIATE_TEST_SUITE_P(DataSetAndTranslation, EmptyReplies,
                         ::testing::Values(EmptyCase{"xml", "data.xml", "T300001258;"},
                                           EmptyCase{"plain", "data.xml", "T300001258;"},
                                           EmptyCase{"xml", "translation.xml", "T300001259;"}),
                         [](const auto& info) {
                             return std::string(info.param.dialect) + "_" +
                                    (std::string(info.param.file) == "data.xml" ? "data" : "translation");
                         });

// The simulator refuses a file it cannot serve before it takes the line, and without a
// translation file of the caller's it serves one of its own.
TEST_F(DriverTest, TheSimulatorRefusesWhatItCannotServe) {
    for (const char* option : {"--data", "--translation", "--sequences"}) {
        SimProcess refused("COM9", {"--dialect", "xml", option, tmp / "missing.xml"});
        EXPECT_TRUE(refused.device().empty()) << option;
        EXPECT_EQ(refused.Stop(), 2) << option;
    }
    sim = std::make_unique<SimProcess>("COM9", std::vector<std::string>{"--dialect", "xml", "--data", tmp / "data.xml",
                                                                        "--baud", "2000000"});
    ASSERT_TRUE(VARN_M::ConnectInstrument(slot, progress, false));
    UnicodeString out;
    ASSERT_TRUE(VARN_M::ReadInstrumentData(out, slot, progress));
    EXPECT_EQ(VARN_M::LoadTranslationTable(progress), (VARN_M::CTranslationTable{{u"TS_SOCKET", u"Steckdose"}}));
    EXPECT_TRUE(boxes.empty());
}

}  // namespace
