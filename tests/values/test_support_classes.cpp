/*
 * Checks built-in message texts, the assertion exception, the log and console redirection, and the
 * containers that tie ids to texts. The file tests use a temporary folder and read the result back
 * while or after the writer holds it, so flushing and scope ends matter. The id tests move the
 * same pairs between string lists, where an id hangs on a line as its object, and a map that can
 * also be searched by text and must keep that search in step with each change.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "baselib/config/BTL_Ci18n.h"
#include "baselib/values/BTL_KeyedMaps.h"
#include "baselib/values/UTL_Ci18n.h"
#include "baselib/values/UTL_Log.h"
#include "baselib/values/UTL_XAssert.h"
#include "support/TempFolder.h"

namespace {

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(SupportClasses, BuiltInTexts) {
    EXPECT_STREQ(UTL::Ci18n::GetString(UTL::kXS_InternalError),
                 "Ein interner Fehler ist aufgetreten.\nBitte wenden Sie sich an den Hersteller.\n");
    std::string readOnly = UTL::Ci18n::GetString(UTL::kXS_IniFileReadOnly);
    // rfind with position 0 can only match at the very start, so this is a prefix test. The %s is
    // still unfilled, and \xFC is a single-byte umlaut.
    EXPECT_EQ(readOnly.rfind("Die Ini-Datei \n'%s'\nist schreibgesch\xFCtzt.", 0), 0u);
    EXPECT_EQ(UTL::Ci18n::GetString(static_cast<UTL::EXStrings>(2)), nullptr);
    EXPECT_EQ(UTL::XMsg().getIds(), (std::vector<UTL::EXStrings>{UTL::kXS_InternalError, UTL::kXS_IniFileReadOnly}));
}

// Ids keep the order of their first insertion; a second text for an id replaces the first.
TEST(SupportClasses, StringMapKeepsInsertionOrder) {
    UTL::GStringMap<int> map;
    map.Add(7, "seven");
    map.Add(2, "two");
    // The id keeps its first place and the count stays at 3; only the text changes.
    map.Add(7, "SEVEN");
    map.Add(5, "five");
    EXPECT_EQ(map.getIds(), (std::vector<int>{7, 2, 5}));
    EXPECT_EQ(map.getCount(), 3);
    EXPECT_STREQ(map.Get(7), "SEVEN");
    EXPECT_STREQ(map.Get(2), "two");
    EXPECT_EQ(map.Get(3), nullptr);
    EXPECT_FALSE(map.Contains(3));
}

TEST(SupportClasses, AssertionMessage) {
    // The heading is fetched from the same text source, so the expected messages do not depend on
    // its wording. It must not be empty, or the comparisons would not show that it is there.
    UnicodeString head = Ci18nRep::GetString(u"ids_ZV", u"kXS_Assert");
    EXPECT_FALSE(head.IsEmpty());
    try {
        throw UTL::XAssert("count > 0", "reader.cpp", 12);
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message, head + u"count > 0\nreader.cpp\nLine 12");
    }
    UTL::XAssert wide(u"a < b", "x.cpp", 7);
    EXPECT_EQ(wide.Message, head + u"a < b\nx.cpp\nLine 7");
    EXPECT_EQ(wide.Text(), wide.Message);
    // FirstText is the bare condition, without the heading, file and line that Text includes.
    EXPECT_EQ(wide.FirstText(), UnicodeString(u"a < b"));
    EXPECT_EQ(wide.Line(), 7);
}

TEST(SupportClasses, LogStreamOpensLateWithOneHeader) {
    testing_support::TempFolder temp;
    std::string file = temp / "utl.log";
    UTL::set_log_file(UnicodeString(file.c_str()));
    UTL::set_logging(false);
    // With logging off, asking for the stream neither opens nor creates the file.
    EXPECT_EQ(UTL::get_log_stream(), nullptr);
    EXPECT_FALSE(std::filesystem::exists(file));
    UTL::set_logging(true);
    std::ofstream* log = UTL::get_log_stream();
    ASSERT_NE(log, nullptr);
    *log << "first\n";
    // The second request must return the stream that is already open; opening it again would write
    // a second header.
    ASSERT_EQ(UTL::get_log_stream(), log);
    *log << "second\n";
    // The stream stays open, so its buffer has to be written out before the file is read
    // separately.
    log->flush();
    std::string text = ReadFile(file);
    const std::string rule = " ----------------------------------------------------\n";
    // The first and last hit being the same rules out a second header; the final check shows that
    // there is one.
    EXPECT_EQ(text.find(rule), text.rfind(rule));
    EXPECT_EQ(text.front(), '\n');
    EXPECT_NE(text.find(rule + "first\nsecond\n"), std::string::npos);
}

TEST(SupportClasses, StandardOutputIntoAFile) {
    testing_support::TempFolder temp;
    std::string file = temp / "out.txt";
    {
        UTL::CCoutToFile redirect(file.c_str(), true);
        std::cout << "into the file";
    }
    std::cout << "";
    EXPECT_EQ(ReadFile(file), "into the file");
    {
        // Constructing the redirection is enough to empty the file left by the first block.
        UTL::CCoutToFile only(file.c_str(), false);
    }
    EXPECT_TRUE(std::filesystem::exists(file));
    EXPECT_EQ(ReadFile(file), "");
}

TEST(StringIdLists, IdsPerLine) {
    BTL::TStringIdPairList list;
    list.AddStringIdPair(u"a", 5);
    list.AddStringIdPair(u"b", 0);
    EXPECT_EQ(list.getId(0), 5);
    // Adding id 0 attaches no object, yet reads back as 0. An explicit setId attaches one even for
    // 0, so a null object means that no id was set.
    EXPECT_EQ(list.getId(1), 0);
    EXPECT_EQ(list.Objects(1), nullptr);
    list.setId(1, 0);
    EXPECT_NE(list.Objects(1), nullptr);
    list.setId(0, 9);
    EXPECT_EQ(BTL::GetIdAt(&list, 0), 9);
    // The free function answers 0 for a bad index, while the member getId throws.
    EXPECT_EQ(BTL::GetIdAt(&list, -1), 0);
    EXPECT_ANY_THROW(list.getId(2));

    TStringList plain;
    plain.Add(u"x");
    // 1 << 40 does not fit in 32 bits, so the id must be held at full width.
    BTL::SetIdAt(&plain, 0, int64_t(1) << 40);
    BTL::AddStringIdPair(&plain, u"y", -3);
    // The helpers switch a plain list to owning its objects, so the id objects are freed along
    // with the lines.
    EXPECT_TRUE(plain.OwnsObjects());
    EXPECT_EQ(BTL::GetIdAt(&plain, 0), int64_t(1) << 40);
    EXPECT_EQ(BTL::GetIdAt(&plain, 1), -3);
}

TEST(StringIdLists, ReverseLookupNeverAnswersAStaleId) {
    BTL::CI64StrMap map;
    map.Add(4, u"same");
    map.Add(9, u"same");
    map.Add(1, u"other");
    // Two ids share the text and 9 is the answer. Once 9 is erased, the search has to fall back to
    // 4.
    EXPECT_EQ(map.Find(u"same"), 9);
    EXPECT_EQ(map.Erase(9), 1);
    EXPECT_EQ(map.Erase(9), 0);
    EXPECT_EQ(map.Find(u"same"), 4);
    map.Add(4, u"changed");  // the index must forget that 4 carried "same"
    // The odd start value shows that a failed lookup leaves the caller's variable alone.
    int64_t id = 77;
    EXPECT_FALSE(map.GetKey(id, u"same"));
    EXPECT_EQ(id, 77);
    // This assignment goes through a reference, past Add, and the search by text must notice it
    // all the same. Find returns 0 for an unknown text, so only GetKey can tell that from a real
    // id 0.
    map[1] = u"edited";
    EXPECT_EQ(map.Find(u"other"), 0);
    EXPECT_EQ(map.Find(u"edited"), 1);
    map.Delete(u"changed");
    EXPECT_FALSE(map.Contains(4));
    EXPECT_EQ(map.GetString(4), UnicodeString());

    // Only id 1 is left by now. The copy is independent and survives clearing the source.
    BTL::CI64StrMap copy(&map);
    map.Clear();
    EXPECT_TRUE(map.IsEmpty());
    EXPECT_EQ(copy.GetCount(), 1);
    EXPECT_EQ(copy.Find(u"edited"), 1);
    // The cast selects the pointer overload; assigning null empties the map.
    copy = static_cast<const BTL::CI64StrMap*>(nullptr);
    EXPECT_TRUE(copy.IsEmpty());
}

TEST(StringIdLists, MapToListsAndBack) {
    BTL::CI64StrMap map;
    map.Add(2, u"two, too");
    map.Add(1, u"one");
    // Texts come out in id order, not insertion order, and one that contains a comma is quoted.
    EXPECT_EQ(map.GetCommaText(), UnicodeString(u"one,\"two, too\""));
    BTL::TStringIdPairList list;
    // Must vanish, because GetStringIdPairs replaces the list's content.
    list.Add(u"stale");
    map.GetStringIdPairs(&list);
    ASSERT_EQ(list.Count(), 2);
    EXPECT_EQ(list.Strings(1), UnicodeString(u"two, too"));
    EXPECT_EQ(list.getId(1), 2);
    list.AddStringIdPair(u"no id", 0);

    BTL::CI64StrMap back;
    // Lines with the id passed second are left out: 0 drops "no id" and keeps 1 and 2, while 1
    // drops "one" and keeps 2 and 0. Each call replaces the earlier content, or the second count
    // would be 3.
    back.SetStringIdPairs(&list, 0);
    EXPECT_EQ(back.GetCount(), 2);
    back.SetStringIdPairs(&list, 1);
    EXPECT_EQ(back.GetCount(), 2);  // "two, too" and the line without id
    EXPECT_EQ(back.GetString(0), UnicodeString(u"no id"));
    TStringList texts;
    back.GetStrings(&texts);
    EXPECT_EQ(texts.Count(), 2);
}

}  // namespace
