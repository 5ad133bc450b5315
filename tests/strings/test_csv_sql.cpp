/*
 * Checks how CSV lines are built field by field and how an SQL text is cut into tokens. The CSV
 * test keeps appending to one line, so each expectation includes the fields before it. The
 * tokenizer test walks a whole statement through a 1-based position, then tries single calls on
 * open quotes, trailing blanks and a position past the end.
 */
#include <gtest/gtest.h>

#include <vector>

#include "baselib/strings/Btl_str_utilitiesw.h"

namespace {

TEST(CsvSql, AddCSVString) {
    UnicodeString line;
    BTL::AddCSVString(line, u"ID", u";");
    EXPECT_EQ(line, u"\"ID\"");
    // The same field is quoted only while the line is still empty; as a later field it stays bare.
    BTL::AddCSVString(line, u"ID", u";");
    EXPECT_EQ(line, u"\"ID\";ID");
    BTL::AddCSVString(line, u"3;4", u";");
    EXPECT_EQ(line, u"\"ID\";ID;\"3;4\"");
    BTL::AddCSVString(line, u"say \"x\"", u";");
    EXPECT_EQ(line, u"\"ID\";ID;\"3;4\";say \"\"x\"\"");
    UnicodeString other;
    BTL::AddCSVString(other, u"a\r\nb", u",");
    EXPECT_EQ(other, u"a\r\nb");
    EXPECT_EQ(BTL::SQLValueDelim(u"O'Brien"), u"O''Brien");
}

TEST(CsvSql, TokensOfAnSqlText) {
    UnicodeString sql(u"SELECT a.b, 'it''s' FROM [my table] WHERE x>=1.5E3");
    std::vector<UnicodeString> tokens;
    int pos = 1;
    while (pos <= sql.Length()) {
        UnicodeString t = BTL::GetNextSqlToken(sql, pos);
        if (t.IsEmpty()) break;
        tokens.push_back(t);
        // The call has already moved pos over blanks to the token's start, so adding the length
        // lands just behind it: SELECT takes pos from 1 to 7, and a.b, found at 8, takes it to 11.
        pos += t.Length();
    }
    std::vector<UnicodeString> expected{u"SELECT", u"a.b", u", ", u"'it''s'", u"FROM", u"[my table]",
                                        u"WHERE",  u"x",   u">=", u"1.5E3"};
    EXPECT_EQ(tokens, expected);
    pos = 1;
    EXPECT_EQ(BTL::GetNextSqlToken(u"x = 'open", pos), u"x");
    pos = 5;
    // An unclosed literal runs to the end of the text.
    EXPECT_EQ(BTL::GetNextSqlToken(u"x = 'open", pos), u"'open");
    pos = 2;
    EXPECT_EQ(BTL::GetNextSqlToken(u"x   ", pos), u"");
    pos = 9;
    EXPECT_EQ(BTL::GetNextSqlToken(u"x", pos), u"");
    EXPECT_EQ(pos, 9);
    pos = 1;
    EXPECT_EQ(BTL::GetNextSqlToken(u"\"unclosed name", pos), u"\"unclosed name");
    pos = 1;
    EXPECT_EQ(BTL::GetNextSqlToken(u"Stra\u00DFe=1", pos), u"Stra\u00DFe");
}

}  // namespace
