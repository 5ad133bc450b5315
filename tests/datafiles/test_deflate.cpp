// The own DEFLATE compressor against zlib: every output inflates to its input, and the output is
// the same, byte for byte, as zlib's raw deflate at level 8 with the default memory level.
#include <gtest/gtest.h>

#include "instrument/AWU_Deflate.h"
#include "tests/datafiles/ZipTestSupport.h"

namespace {

using namespace datafiles_test;

// Checks the AWU compressor by two standards on each input: inflating its output with zlib must
// give the input back, and its bytes must equal those of ZlibDeflate8. MakeCorpus supplies the
// inputs for the one-shot DeflateBuffer. Trickle and Collect stand at the two ends of
// TState::Compress, so the later tests can reuse one state, watch the size of each write and make
// either end fail.
struct Corpus {
    const char* name;
    std::vector<uint8_t> data;
};

std::vector<Corpus> MakeCorpus() {
    std::string xml = InstrumentXml(600 * 1024);
    std::string text;
    for (int i = 0; i < 3000; ++i)
        text += "Line " + std::to_string(i) + ": Isolationswiderstand gemessen, Grenzwert eingehalten.\r\n";
    std::vector<uint8_t> runs;
    // Index blocks of 300 alternate between counting bytes and a constant: i = 0 to 299 counts
    // (the cast wraps 256 to 0), 300 to 899 gives 600 times 'x', and 900 resumes counting at 132.
    for (int i = 0; i < 200000; ++i) runs.push_back(static_cast<uint8_t>((i / 300) % 3 ? 'x' : i));
    return {
        {"empty", {}},
        {"one byte", {'A'}},
        {"two bytes", {'A', 'A'}},
        {"instrument xml", std::vector<uint8_t>(xml.begin(), xml.end())},
        {"text", std::vector<uint8_t>(text.begin(), text.end())},
        {"binary", BinaryShaped(700 * 1024)},
        {"incompressible", RandomBytes(300 * 1024)},
        {"zeros", std::vector<uint8_t>(1 << 20, 0)},
        {"runs", runs},
    };
}

TEST(Deflate, InflatesToTheInputAndEqualsZlibLevel8) {
    for (const Corpus& c : MakeCorpus()) {
        SCOPED_TRACE(c.name);
        std::vector<uint8_t> mine;
        std::string error;
        // An ASSERT inside the loop ends the whole test, so inputs after a failing one are not
        // tried.
        ASSERT_TRUE(AWU::DeflateBuffer(c.data.data(), c.data.size(), mine, &error)) << error;
        EXPECT_TRUE(error.empty());
        std::vector<uint8_t> back;
        ASSERT_TRUE(ZlibInflate(mine, back));
        EXPECT_TRUE(back == c.data);
        EXPECT_TRUE(mine == ZlibDeflate8(c.data)) << "size " << mine.size();
    }
}

TEST(Deflate, TenMegabytesOfInstrumentXml) {
    std::string xml = InstrumentXml(10 * 1024 * 1024, 11);
    std::vector<uint8_t> in(xml.begin(), xml.end());
    std::vector<uint8_t> mine;
    ASSERT_TRUE(AWU::DeflateBuffer(in.data(), in.size(), mine));
    std::vector<uint8_t> back;
    ASSERT_TRUE(ZlibInflate(mine, back));
    EXPECT_TRUE(back == in);
    EXPECT_TRUE(mine == ZlibDeflate8(in));
    EXPECT_LT(mine.size(), in.size() / 3);
}

// Blocks come in sizes that the input is read in; a source that hands out odd pieces gives the
// same stream as one that hands out everything asked for.
class Trickle : public AWU::TState::ISource {
public:
    // Keeps a reference only, so the vector must outlive the source.
    explicit Trickle(const std::vector<uint8_t>& d) : d_(d) {}
    bool Read(uint8_t* buffer, size_t want, size_t& got) override {
        // Once all is read, got is 0 while the result stays true: that is the end of the input.
        // Broken below pairs got 0 with false, which has to count as an error.
        got = std::min(want, d_.size() - pos_);
        std::memcpy(buffer, d_.data() + pos_, got);
        pos_ += got;
        return true;
    }

private:
    const std::vector<uint8_t>& d_;
    size_t pos_ = 0;
};

class Collect : public AWU::TState::ISink {
public:
    bool Write(const uint8_t* data, size_t length) override {
        // Only noted, not refused, so that compression runs on and the test can judge the whole
        // output afterwards.
        if (length > AWU::TState::kOutputBufferSize) oversized = true;
        // A refused piece is not stored at all. With failAfter = 1000 a total of exactly 1000
        // bytes still passes; a negative value means no limit.
        if (failAfter >= 0 && static_cast<int>(out.size() + length) > failAfter) return false;
        out.insert(out.end(), data, data + length);
        return true;
    }
    std::vector<uint8_t> out;
    bool oversized = false;
    int failAfter = -1;
};

TEST(Deflate, StateIsReusedAndOutputLeavesInSmallPieces) {
    AWU::TState state;
    std::vector<uint8_t> first = RandomBytes(100000, 5);
    std::string xml = InstrumentXml(300000);
    std::vector<uint8_t> second(xml.begin(), xml.end());
    Trickle a(first);
    Collect outA;
    ASSERT_TRUE(state.Compress(a, outA));
    Trickle b(second);
    Collect outB;
    ASSERT_TRUE(state.Compress(b, outB));
    EXPECT_FALSE(outA.oversized || outB.oversized);
    // A used state compresses exactly as a fresh one.
    EXPECT_TRUE(outB.out == ZlibDeflate8(second));
    EXPECT_TRUE(outA.out == ZlibDeflate8(first));
}

TEST(Deflate, FailingSinkOrSourceIsReported) {
    AWU::TState state;
    // Random bytes hardly shrink, so the output is sure to pass the sink's limit of 1000.
    std::vector<uint8_t> data = RandomBytes(200000);
    Trickle src(data);
    Collect sink;
    sink.failAfter = 1000;
    EXPECT_FALSE(state.Compress(src, sink));
    EXPECT_FALSE(state.Error().empty());

    class Broken : public AWU::TState::ISource {
    public:
        bool Read(uint8_t*, size_t, size_t& got) override {
            got = 0;
            return false;
        }
    } broken;
    Collect sink2;
    EXPECT_FALSE(state.Compress(broken, sink2));
    EXPECT_NE(state.Error().find("input"), std::string::npos);
    // And the state works again afterwards.
    Trickle again(data);
    Collect sink3;
    // The same state has by now failed once on the sink and once on the source; neither may leave
    // anything behind, the error text included.
    EXPECT_TRUE(state.Compress(again, sink3));
    EXPECT_TRUE(state.Error().empty());
}

}  // namespace
