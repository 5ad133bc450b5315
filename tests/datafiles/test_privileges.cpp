// Refusal texts of table privileges and the order in which an import asks them.
#include <gtest/gtest.h>

#include <set>
#include <utility>

#include "instrument/VARN_M_Privileges.h"

namespace {

TEST(Privileges, RefusalTextsPerTable) {
    struct Case {
        int table, privilege, text;
    } cases[] = {{222, 1, 600020059}, {222, 2, 600020058}, {222, 5, 700020265}, {1, 2, 600020041},
                 {173, 2, 600020096}, {176, 2, 600020068}, {177, 2, 600020022}, {177, 1, 600020023},
                 {466, 2, 600020078}, {263, 1, 600020106}, {255, 2, 600020103}, {263, 5, 0},
                 {999, 1, 0},         {244, 3, 0}};
    for (const Case& c : cases) EXPECT_EQ(VARN_M::PrivilegeRefusalTextNumber(c.table, c.privilege), c.text);
    // Every import table has texts for all three privileges.
    for (int table : VARN_M::kImportPrivilegeTables)
        for (int privilege : {1, 2, 5}) EXPECT_NE(VARN_M::PrivilegeRefusalTextNumber(table, privilege), 0) << table;
}

TEST(Privileges, ImportAsksEveryTableInOrderAndCollectsTexts) {
    std::vector<std::pair<int, int>> asked;
    std::vector<int> texts;
    EXPECT_TRUE(VARN_M::CollectImportRefusals(
        [&](int t, int p) {
            asked.emplace_back(t, p);
            return true;
        },
        texts));
    EXPECT_TRUE(texts.empty());
    ASSERT_EQ(asked.size(), 57u);
    EXPECT_EQ(asked[0], std::make_pair(244, 1));
    EXPECT_EQ(asked[1], std::make_pair(244, 2));
    EXPECT_EQ(asked[2], std::make_pair(244, 5));
    EXPECT_EQ(asked[9], std::make_pair(222, 1));
    EXPECT_EQ(asked[56], std::make_pair(466, 5));

    // Without privilege 1 on table 222: one text.
    EXPECT_FALSE(VARN_M::CollectImportRefusals([](int t, int p) { return !(t == 222 && p == 1); }, texts));
    EXPECT_EQ(texts, std::vector<int>{600020059});

    // Every refusal has its text: also the change of circuit types.
    EXPECT_FALSE(VARN_M::CollectImportRefusals([](int t, int p) { return !(t == 173 && p == 2); }, texts));
    EXPECT_EQ(texts, std::vector<int>{600020096});

    // Several refusals come in the order they were asked.
    EXPECT_FALSE(VARN_M::CollectImportRefusals([](int t, int p) { return !((t == 1 && p == 5) || t == 244); }, texts));
    EXPECT_EQ(texts, (std::vector<int>{600020015, 600020014, 700020273, 700020258}));
}

}  // namespace
