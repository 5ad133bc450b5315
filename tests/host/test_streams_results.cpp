// Result proxies and the standard input stream over a host stream, with host functions that this
// test puts into the host's function table.
#include <gtest/gtest.h>

#include <cstring>

#include "addin/AW_HostResults.h"
#include "addin/AW_HostStreams.h"
#include "host/AddInSession.h"
#include "host/HostApp.h"
#include "host/HostFunctions.h"
#include "host/HostObjects.h"

namespace {

// The fake host's side of the stream. bytes and pos are shared by Read and SeekOff, so a seek
// changes where the next read starts; reads and handles log the requests so that tests can check
// how the add-in asked, not just what it got.
struct HostStream {
    std::string bytes;
    size_t pos = 0;
    std::vector<int32_t> reads;  // counts asked
    std::vector<intptr_t> handles;
};
HostStream gStream;

// Clamps the request to the bytes left and answers how many it copied: with "abcdef" at position
// 1, a count of 2 copies "bc" and leaves position 3. At the end it copies nothing and answers 0,
// which the add-in's stream takes as end of file.
int32_t Read(intptr_t handle, char* into, int32_t count) {
    gStream.reads.push_back(count);
    gStream.handles.push_back(handle);
    int32_t n = static_cast<int32_t>(std::min<size_t>(static_cast<size_t>(count), gStream.bytes.size() - gStream.pos));
    std::memcpy(into, gStream.bytes.data() + gStream.pos, static_cast<size_t>(n));
    gStream.pos += static_cast<size_t>(n);
    return n;
}
int32_t SeekOff(intptr_t, int32_t offset, int32_t dir, int32_t) {
    // Direction 0 counts from the start, 1 from the current position, and other values from the
    // end. A negative offset wraps as size_t and the sum wraps back: base 5 with offset -2 gives
    // 3.
    size_t base = dir == 0 ? 0 : dir == 1 ? gStream.pos : gStream.bytes.size();
    gStream.pos = base + static_cast<size_t>(offset);
    return static_cast<int32_t>(gStream.pos);
}

class StreamsAndResults : public ::testing::Test {
protected:
    // Runs once for the suite. The two stream functions are in the host's table before the session
    // binds the library, and the session is then shared by the tests.
    static void SetUpTestSuite() {
        host::RegisterAddInMethods();
        host::RegisterFunction("AStdStreambuf", "read", host::AsFunction(&Read));
        host::RegisterFunction("AStdStreambuf", "seekoff", host::AsFunction(&SeekOff));
        session = new host::AddInSession(ZENTA_ADDIN_PATH);
        ASSERT_TRUE(session->Bind());
    }
    static void TearDownTestSuite() { delete session; }
    // Replaces the whole stream, so position and logs of one test do not reach the next.
    void SetUp() override { gStream = HostStream{}; }
    static host::AddInSession* session;
};
host::AddInSession* StreamsAndResults::session = nullptr;

TEST_F(StreamsAndResults, BytesReadAsCharactersUntilTheHostAnswersNothing) {
    gStream.bytes = "\x41\xFF\x42";
    AW::CStdInStream in(3);
    std::vector<int> got;
    // The byte 0xFF must come out of get() as a character different from EOF. Were it
    // sign-extended to -1, the loop would stop after 0x41.
    for (int c; (c = in.get()) != EOF;) got.push_back(c & 0xFF);
    EXPECT_EQ(got, (std::vector<int>{0x41, 0xFF, 0x42}));
    EXPECT_TRUE(in.eof());
    EXPECT_EQ(gStream.handles.front(), 3);
}

TEST_F(StreamsAndResults, LookAheadIsDeliveredFirstAndTheRestAskedInOne) {
    gStream.bytes = "abcdef";
    AW::CStdInStream in(1);
    EXPECT_EQ(in.peek(), 'a');
    char buf[4] = {};
    in.read(buf, 3);
    EXPECT_EQ(std::string(buf, 3), "abc");
    // peek asked the host for one byte and kept it; read(buf, 3) hands out that 'a' and asks for
    // the remaining two in one call.
    EXPECT_EQ(gStream.reads, (std::vector<int32_t>{1, 2}));
    in.seekg(1, std::ios_base::beg);
    EXPECT_EQ(in.tellg(), 1);
}

TEST_F(StreamsAndResults, TransferStreamTakesItsStreamHandleFromTheHost) {
    auto newObject = session->EntryAs<void* (*)(intptr_t)>("CStdTransferInStream", "NewObject");
    auto link = session->EntryAs<int32_t (*)(void*, intptr_t)>("CStdTransferInStream", "SetStreambufLink");
    auto del = session->EntryAs<void (*)(void*)>("CStdTransferInStream", "DelObject");
    ASSERT_TRUE(newObject && link && del);
    void* stream = newObject(40);
    // The link entry answers the handle it was given. The later read must carry this 7, not the 40
    // passed to NewObject.
    EXPECT_EQ(link(stream, 7), 7);
    gStream.bytes = "x";
    EXPECT_EQ(static_cast<AW::CStdTransferInStream*>(stream)->get(), 'x');
    EXPECT_EQ(gStream.handles.back(), 7);
    del(stream);
}

TEST_F(StreamsAndResults, ResultEntries) {
    auto version = session->EntryAs<int32_t (*)(void*)>("CResults", "GetVersion");
    auto buffer = session->EntryAs<int32_t (*)(intptr_t, const AW::CResults*)>("CResults", "GetTransferBuffer");
    ASSERT_TRUE(version && buffer);
    // Both entries must cope with a null results object: the version does not depend on one, and
    // the buffer handle is then 0.
    EXPECT_EQ(version(nullptr), 1);
    EXPECT_EQ(buffer(0, nullptr), 0);
    AW::CResults bound(55, false);
    EXPECT_EQ(buffer(0, &bound), 55);
    // 55 stands for no real host object, so the handle is cleared before the destructor of bound
    // runs.
    bound.hostHandle = 0;
}

}  // namespace
