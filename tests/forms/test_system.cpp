/*
 * Tests separate system helpers: duration texts, a countdown, calls handed to the main thread,
 * system folder paths and the integer parser. The durations and the parser are checked against
 * tables of inputs and results. The thread test depends on the main thread processing messages
 * while a worker runs, and the path test changes the TEMP variable of the process.
 */
#include <gtest/gtest.h>

#include <thread>

#include "baselib/system/Btl_threadutilities.h"
#include "baselib/system/Btl_timer.h"
#include "baselib/system/Win_tickcount.h"
#include "platform/vcl/Forms.h"

namespace {

TEST(Durations, ReadAsHoursMinutesSecondsAndMillisecondsBelowASecond) {
    struct Case {
        DWORD ms;
        const char16_t* text;
    };
    // From one second on the milliseconds are dropped, so 3723004 reads 1:2:3; below that they
    // follow as a plain number. Hours are not carried into days: 90061000 ms is 25 hours, 1 minute
    // and 1 second.
    const Case cases[] = {{0, u"0:0:0.0"},         {5, u"0:0:0.5"},       {999, u"0:0:0.999"},
                          {1000, u"0:0:1"},        {3723004, u"1:2:3"},   {90061000, u"25:1:1"}};
    for (const auto& c : cases) EXPECT_EQ(WIN::GetDuration(c.ms), UnicodeString(c.text)) << c.ms;
    WIN::CTickCount watch;
    // The text is empty for 0 and also when the first number exceeds the second, here 11 against
    // 10.
    EXPECT_EQ(watch.GetDuartionInfo(0, 10), u"");
    EXPECT_EQ(watch.GetDuartionInfo(11, 10), u"");
}

TEST(CountDown, ZeroIsExpiredAtOnce) {
    BTL::CTimer timer(0);
    EXPECT_FALSE(static_cast<bool>(timer));
    EXPECT_FALSE(timer.Sleep());
    BTL::CTimer running(60000);
    EXPECT_TRUE(static_cast<bool>(running));
    // Start replaces the time still left instead of adding to it, so 0 ends a timer that was just
    // running.
    running.Start(0);
    EXPECT_FALSE(static_cast<bool>(running));
}

TEST(MainThread, CallsFromOtherThreadsRunAtTheMainThreadsMessageProcessing) {
    EXPECT_TRUE(BTL::IsTheCurrentThreadTheMainThread());
    bool onMain = false, workerSawMain = true, done = false;
    BTL::SynchronizeWithMainThread(BTL::TThreadMethod());
    // The main thread has to go on processing messages while the worker runs. Joining at once
    // would leave nobody to carry out the call that the worker hands over.
    std::thread worker([&] {
        workerSawMain = BTL::IsTheCurrentThreadTheMainThread();
        BTL::SynchronizeWithMainThread(BTL::TThreadMethod([&] { onMain = BTL::IsTheCurrentThreadTheMainThread(); }));
        done = true;
    });
    while (!done) Application->ProcessMessages();
    worker.join();
    EXPECT_FALSE(workerSawMain);
    EXPECT_TRUE(onMain);
}

}  // namespace

#include "baselib/system/Btl_sys_utilities.h"
#include "platform/win/Kernel32.h"
#include "support/TempFolder.h"

namespace {

TEST(SystemPaths, FoldersEndWithABackslashWhereTheirNamesSaySo) {
    testing_support::TempFolder c;
    EXPECT_EQ(BTL::GetCommonAppDataPath(), u"C:\\ProgramData\\");
    EXPECT_EQ(BTL::GetWindowsPath(), u"C:\\Windows\\");
    // The functions named Path add the backslash, while those named Directory return the folder
    // without it.
    EXPECT_EQ(BTL::GetWindowsDirectoryW(), u"C:\\Windows");
    EXPECT_EQ(BTL::GetShellPath(0x7E), u"");
    EXPECT_TRUE(BTL::GetCurrentPath().EndsWith(u"\\"));
    EXPECT_EQ(BTL::GetCurrentPath(), BTL::GetCurrentDirectoryW() + u"\\");
    // The address of a library function leads to the module that contains it, so the name expected
    // is that of the shared library and not of the test program.
    UnicodeString module = BTL::GetModuleFileNameW(ModuleOfAddress(reinterpret_cast<const void*>(&BTL::GetShellPath)));
    EXPECT_TRUE(module.EndsWith(u"AddIn_VARN_ZENTA.so")) << module;
    UnicodeString folder = BTL::GetModulePath(ModuleOfAddress(reinterpret_cast<const void*>(&BTL::GetShellPath)));
    EXPECT_EQ(folder + u"AddIn_VARN_ZENTA.so", module);
    // TEMP is read at each call, as the change after unsetenv shows. The backslash is added in
    // either case, so without the variable it is all that remains.
    setenv("TEMP", "C:\\Temp", 1);
    EXPECT_EQ(BTL::GetWindowsTempPath(), u"C:\\Temp\\");
    unsetenv("TEMP");
    EXPECT_EQ(BTL::GetWindowsTempPath(), u"\\");
}

}  // namespace

#include "baselib/strings/Btl_str_utilitiesw.h"
#include "baselib/system/Pasu_stringtointeger.h"
#include "platform/vcl/SysUtils.h"

namespace {

TEST(StringToInteger, CodeIsZeroOrThePlaceOfTheFirstBadCharacter) {
    struct Case {
        const char16_t* text;
        int value;
        int code;
    };
    // Places count from 1, with leading blanks and the sign included: 12a fails at 3, and a text
    // that ends too early fails one past its end. Overflow is reported at the digit that goes too
    // far, 10 for 2147483648. Hexadecimal digits may fill all 32 bits, so xFFFFFFFF is -1 and its
    // negation 1. Blanks are skipped in front only, and a tab is not a blank.
    const Case cases[] = {
        {u"42", 42, 0},           {u"  -17", -17, 0},        {u"+5", 5, 0},
        {u"$FF", 255, 0},         {u"0x10", 16, 0},          {u"xFFFFFFFF", -1, 0},
        {u"2147483647", 2147483647, 0}, {u"-2147483648", static_cast<int>(0x80000000u), 0},
        {u"2147483648", 0, 10},   {u"12a", 0, 3},            {u"", 0, 1},
        {u"-", 0, 2},             {u"  ", 0, 3},             {u"1 ", 0, 2},
        {u"$", 0, 2},             {u"1.5", 0, 2},            {u"-2147483649", 0, 11},
        {u"$100000000", 0, 10},   {u"-$FFFFFFFF", 1, 0},     {u"\t1", 0, 1},
    };
    for (const auto& c : cases) {
        // No row expects -99, so a result that the call leaves unwritten is noticed.
        int value = -99, code = -99;
        StringToInteger(c.text, value, code);
        EXPECT_EQ(code, c.code) << UnicodeString(c.text);
        EXPECT_EQ(value, c.value) << UnicodeString(c.text) << ": a spoiled text gives 0";
    }
}

// One parser under every integer reading: the base library's tests and the platform's
// conversions agree on every text (the tests refuse only what they refuse before parsing).
TEST(StringToInteger, EveryIntegerReadingAgrees) {
    // Accepted and refused texts are mixed on purpose; the last one is a digit outside ASCII, on
    // which the readings must agree too.
    const char16_t* texts[] = {u"42",  u" 42",  u"+7", u"-0",  u"$7f", u"0X1A", u"12a", u"", u"-", u"9999999999",
                               u"2147483647", u"-2147483648", u"2147483648", u"4 2", u"0x", u"1e3", u"\u0661"};
    for (const char16_t* t : texts) {
        UnicodeString text(t);
        int value = 0, code = 0, viaPlatform = 0;
        StringToInteger(text, value, code);
        bool platform = TryStrToInt(text, viaPlatform);
        EXPECT_EQ(code == 0, platform) << text;
        if (platform) {
            EXPECT_EQ(value, viaPlatform) << text;
        }
        EXPECT_EQ(BTL::IsInt(text), code == 0) << text;
        // IsIntStrong differs in one point, refusing a leading blank: " 42" passes IsInt but not
        // this test. Reading t[0] is valid for the empty text as well, where it is the terminator.
        EXPECT_EQ(BTL::IsIntStrong(text), code == 0 && t[0] != u' ') << text;
    }
}

}  // namespace
