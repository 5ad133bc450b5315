// Uploads that fail, through the driver and the simulator on a real pseudo-terminal: each one
// shows its message, answers false, and nothing claims success.
#include <gtest/gtest.h>

#include "instrument/DriverFixture.h"

using namespace testing_support;

namespace {

struct UploadCase {
    const char* name;
    const char* dialect;
    std::vector<std::string> sim;  // simulator arguments
    bool database;                 // the database upload, else the sequences upload
    bool large;                    // a document larger than the line can hold while unread
    const char* box;
    bool linesSent;  // the document's lines reached the instrument
};

class FailedUploads : public DriverTest, public ::testing::WithParamInterface<UploadCase> {};

TEST_P(FailedUploads, ShowTheirMessageAndAnswerFalse) {
    const UploadCase c = GetParam();
    std::string doc = "<KELDRIX>\n";
    const int elements = c.large ? 2500 : 8;
    for (int i = 0; i < elements; ++i)
        doc += "<B n=\"" + std::to_string(i) + "\" txt=\"Unterverteilung Keller, Stromkreis " + std::to_string(i) +
               "\"/>\n";
    doc += "</KELDRIX>";
    // The sequences upload sends the last read-out's sequences when the defaults are there too.
    WriteAll(tmp / "data/KELDRIX_ZENTA_ZRQ_Def_Sequences.zrq", "<KELDRIX>\n<DEF/>\n</KELDRIX>");
    WriteAll(tmp / "work/KELDRIX_ZENTA_Temp_Sequences.zrq", doc);
    Start(c.dialect, c.sim);
    ASSERT_TRUE(VARN_M::ConnectInstrument(slot, progress, false));
    services->settings.SendSleepTimeBetweenLines = 1;
    services->settings.ExportSequences = 1;
    bool ok = c.database ? slot->UploadDatabase(doc, &progress) : slot->UploadSequences(&progress);
    EXPECT_FALSE(ok);
    EXPECT_EQ(boxes, std::vector<std::string>{c.box});
    EXPECT_FALSE(progress.running) << "the phase is ended";
    sim.reset();
    EXPECT_EQ(CountLines(SimLog(), "RX <KELDRIX>"), c.linesSent ? 1 : 0);
}

// What the user is told: the instrument refuses the database, does not confirm it (and why, when
// the port knows), or a line was lost (database; sequences).
const char kRefused[] = "T600020098;";
const char kNotConfirmed[] = "T700020124;";
// The same when the port failed on the way: the port's own error follows.
const char kNotConfirmedLineGone[] = "T700020124;\n\nT300001283;";
const char kLineLost[] = "T300010110;";
const char kSequenceLineLost[] = "T700020125;";

INSTANTIATE_TEST_SUITE_P(
    EveryFailure, FailedUploads,
    ::testing::Values(
        UploadCase{"refused_xml", "xml", {"--set-reply", "402"}, true, false, kRefused, false},
        UploadCase{"refused_plain", "plain", {"--set-reply", "E402 busy"}, true, false, kRefused, false},
        UploadCase{
            "final_answer_not_0_xml", "xml", {"--final-answer", "5"}, true, false, kNotConfirmed, true},
        UploadCase{
            "final_answer_not_0_plain", "plain", {"--final-answer", "5"}, true, false, kNotConfirmed, true},
        UploadCase{"no_final_answer", "xml", {"--final-answer", "none"}, true, false, kNotConfirmed, true},
        // Silent from the fourth line on: it takes the lines but never answers.
        UploadCase{"silent_mid_upload",
                   "xml",
                   {"--fault", "silence", "--fault-on", "<B n=\"3\""},
                   true,
                   false,
                   kNotConfirmed,
                   true},
        // The line drops: the rest cannot be sent, and no answer comes.
        UploadCase{"hangs_up_mid_upload",
                   "xml",
                   {"--fault", "hangup", "--fault-on", "<B n=\"6\""},
                   true,
                   false,
                   kNotConfirmedLineGone,
                   true},
        // The instrument stops reading for a while: lines cannot be sent, yet it confirms what it got.
        UploadCase{"lines_lost_then_confirmed",
                   "xml",
                   {"--fault", "stall", "--fault-on", "<B n=\"10\"", "--gap-ms", "1500"},
                   true,
                   true,
                   kLineLost,
                   true},
        UploadCase{"sequences_line_lost",
                   "xml",
                   {"--fault", "hangup", "--fault-on", "<B n=\"3\""},
                   false,
                   false,
                   kSequenceLineLost,
                   true}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
