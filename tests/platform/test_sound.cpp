// Sounds through the configured player program, and the record of every call.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "platform/win/DriveMap.h"
#include "platform/win/Kernel32.h"
#include "platform/win/Mmsystem.h"
#include "platform/win/Resources.h"
#include "support/TempFolder.h"

// Twelve bytes: a RIFF header whose little-endian size, 4, counts just the WAVE tag after it. The
// player test compares the same twelve bytes.
ZENTA_NAMED_RESOURCE(kChime, u"CHIME", u"WAVE", 'R', 'I', 'F', 'F', 4, 0, 0, 0, 'W', 'A', 'V', 'E')
ZENTA_RESOURCE(kNotASound, u"PLAIN", kRtRcData, 'x')

namespace {

// A file that is not there reads as an empty string, so Lines answers 0 until the player has run
// for the first time.
std::string Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

int Lines(const std::string& path) {
    std::string text = Read(path);
    return static_cast<int>(std::count(text.begin(), text.end(), '\n'));
}

class Sound : public ::testing::Test {
protected:
    // The record of calls outlives a single test, so each test starts by emptying it.
    void SetUp() override { sound::ClearRecorded(); }
    void TearDown() override {
        // TearDown runs before the fixture's members are destroyed, so a looping sound is stopped
        // while the player script and its folder still exist.
        sound::StopAll();
        unsetenv("ZENTA_SOUND_COMMAND");
    }
    // A player that notes the file it got and a copy of its bytes.
    void Player() {
        std::string script = tmp / "player";
        // The path is appended, one line for each run, so Lines counts the plays; the bytes are
        // overwritten and show the latest run.
        std::ofstream(script) << "#!/bin/sh\necho \"$1\" >> '" << tmp / "played" << "'\ncat \"$1\" > '" << tmp / "bytes"
                              << "'\n";
        // The script must be executable to be run as the sound command.
        std::filesystem::permissions(script, std::filesystem::perms::owner_all);
        setenv("ZENTA_SOUND_COMMAND", script.c_str(), 1);
    }
    HMODULE Here() { return ModuleOfAddress(&kChimeData); }
    testing_support::TempFolder tmp;
};

TEST_F(Sound, WithoutAPlayerEveryCallIsRecordedAndNothingPlays) {
    std::ofstream(tmp / "bell.wav") << "RIFF";
    std::u16string bell = drivemap::ToWindows(tmp / "bell.wav");
    struct Case {
        const char16_t* name;
        DWORD flags;
        BOOL answer;
    };
    const Case cases[] = {
        {u"CHIME", SND_RESOURCE | SND_SYNC, TRUE},
        {u"chime", SND_RESOURCE | SND_ASYNC | SND_LOOP, TRUE},  // names in any letter case
        {u"PLAIN", SND_RESOURCE, FALSE},                       // not a sound resource
        {u"NOSUCH", SND_RESOURCE, FALSE},
        {bell.c_str(), SND_FILENAME, TRUE},
        {u"C:\\missing.wav", SND_FILENAME, FALSE},
        {nullptr, SND_SYNC, TRUE},
    };
    for (const Case& c : cases) EXPECT_EQ(PlaySoundW(c.name, Here(), c.flags), c.answer) << (c.name ? "" : "stop");
    std::vector<sound::Call> calls = sound::Recorded();
    ASSERT_EQ(calls.size(), std::size(cases));
    for (size_t i = 0; i < calls.size(); ++i) {
        EXPECT_EQ(calls[i].sound, cases[i].name ? std::u16string(cases[i].name) : std::u16string()) << i;
        EXPECT_EQ(calls[i].flags, cases[i].flags) << i;
        EXPECT_EQ(calls[i].module, Here()) << i;
        // A null name answers TRUE because it is a request to stop, yet no sound was found for it;
        // hence both conditions.
        EXPECT_EQ(calls[i].found, cases[i].name && cases[i].answer) << i;
    }
    EXPECT_FALSE(std::filesystem::exists(tmp / "played"));
}

TEST_F(Sound, AResourceReachesThePlayerAsATemporaryFile) {
    Player();
    ASSERT_TRUE(PlaySoundW(u"CHIME", Here(), SND_RESOURCE | SND_SYNC));
    // The length 12 is given because the data holds zero bytes: without it the string would end
    // after five characters, at the first zero.
    EXPECT_EQ(Read(tmp / "bytes"), std::string("RIFF\x04\x00\x00\x00WAVE", 12));
    std::string file = Read(tmp / "played");
    ASSERT_FALSE(file.empty());
    // Drops the newline that echo wrote, which leaves the path itself.
    file.pop_back();
    EXPECT_FALSE(std::filesystem::exists(file)) << "the temporary file is removed after playing";
}

TEST_F(Sound, ALoopingSoundPlaysAgainUntilItIsStopped) {
    Player();
    ASSERT_TRUE(PlaySoundW(u"CHIME", Here(), SND_RESOURCE | SND_ASYNC | SND_LOOP));
    // The call returns before the sound has ended, so the test polls for a second play, for about
    // 10 seconds at most (200 times 50 ms).
    for (int i = 0; i < 200 && Lines(tmp / "played") < 2; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    ASSERT_GE(Lines(tmp / "played"), 2) << "played again after its end";
    ASSERT_TRUE(PlaySoundW(nullptr, Here(), SND_SYNC));
    // Counted after the stop: half a second later the number must be the same, or the loop is
    // still running.
    int played = Lines(tmp / "played");
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    EXPECT_EQ(Lines(tmp / "played"), played) << "stopped";
}

}  // namespace
