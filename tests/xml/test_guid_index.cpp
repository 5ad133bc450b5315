// The data set's guid index: a key is its exact text, whichever way the index keeps it.
#include <gtest/gtest.h>

#include <cstdio>
#include <stdexcept>
#include <string>
#include <vector>

#include "xml/VARN_M_ElementObjects.h"

using namespace VARN_M;

namespace {

// Distinct objects to store; only their addresses count.
std::vector<CStr_BUILDING> Objects(size_t n) {
    std::vector<CStr_BUILDING> objects;
    objects.reserve(n);
    for (size_t i = 0; i < n; ++i)
        objects.emplace_back(nullptr);
    return objects;
}

// A guid in the made-up form whose digits count up from n.
std::string MadeUpForm(unsigned n) {
    char text[40];
    std::snprintf(text, sizeof text, "%08X-%04X-%04X-%04X-%012X", n, n & 0xFFFF, (n >> 4) & 0xFFFF, n % 7,
                  n * 31);
    return text;
}

}  // namespace

TEST(GuidIndex, TellsApartTextsThatOnlyLookAlike) {
    // The same guid in the made-up form, in lower case, braced, one digit off, with a character
    // that is no digit, too short, and other texts: each a key of its own.
    const std::vector<std::u16string> keys{
        u"0123ABCD-4567-89EF-0123-456789ABCDEF",
        u"0123abcd-4567-89ef-0123-456789abcdef",
        u"{0123ABCD-4567-89EF-0123-456789ABCDEF}",
        u"0123ABCD-4567-89EF-0123-456789ABCDEE",
        u"0123ABCD-4567-89EF-0123-456789ABCDEG",
        u"0123ABCD-4567-89EF-0123-456789ABCDE",
        u"0123ABCD_4567-89EF-0123-456789ABCDEF",
        u"\u00C4123ABCD-4567-89EF-0123-456789ABCDEF",
        u"B-1",
        u"",
    };
    auto objects = Objects(keys.size());
    CObjectPtrMap index;
    for (size_t i = 0; i < keys.size(); ++i)
        EXPECT_TRUE(index.Assign(keys[i], &objects[i])) << i;
    EXPECT_EQ(index.size(), keys.size());
    for (size_t i = 0; i < keys.size(); ++i) {
        EXPECT_EQ(index.Find(keys[i]), &objects[i]) << i;
        EXPECT_EQ(index.at(UnicodeString(keys[i])), &objects[i]) << i;
        EXPECT_EQ(index.count(UnicodeString(keys[i])), 1u) << i;
    }
    // ASCII 8-bit keys are the same keys as their UTF-16 texts.
    EXPECT_EQ(index.FindAscii("0123ABCD-4567-89EF-0123-456789ABCDEF"), &objects[0]);
    EXPECT_EQ(index.FindAscii("0123abcd-4567-89ef-0123-456789abcdef"), &objects[1]);
    EXPECT_EQ(index.FindAscii("B-1"), &objects[8]);
    EXPECT_FALSE(index.AssignAscii("{0123ABCD-4567-89EF-0123-456789ABCDEF}", &objects[0]));
    EXPECT_EQ(index.Find(keys[2]), &objects[0]) << "replaced, not added";
    EXPECT_EQ(index.size(), keys.size());
}

// The walk to the data set keys a read's element by what the read holds: a made-up guid's 16
// bytes, or the document's 8-bit text of an ASCII guid. Each is the key of the guid's text.
TEST(GuidIndex, KeysMadeWithoutTheTextAreTheKeysOfTheText) {
    const unsigned char bytes[16] = {0x01, 0x23, 0xAB, 0xCD, 0x45, 0x67, 0x89, 0xEF,
                                     0x01, 0x23, 0x45, 0x67, 0x89, 0xAB, 0xCD, 0xEF};
    const std::vector<std::string> ascii{"0123ABCD-4567-89EF-0123-456789ABCDEE", "0123abcd-4567-89ef-0123-456789abcdef",
                                         "{0123ABCD-4567-89EF-0123-456789ABCDEF}", "B-1", ""};
    auto objects = Objects(ascii.size() + 1);
    CObjectPtrMap index;
    EXPECT_TRUE(index.Assign(CObjectPtrMap::KeyOfGuidBytes(bytes), &objects[0]));
    for (size_t i = 0; i < ascii.size(); ++i)
        EXPECT_TRUE(index.Assign(CObjectPtrMap::KeyOfAscii(ascii[i]), &objects[i + 1])) << ascii[i];
    EXPECT_EQ(index.size(), ascii.size() + 1);
    EXPECT_EQ(index.Find(u"0123ABCD-4567-89EF-0123-456789ABCDEF"), &objects[0]);
    EXPECT_EQ(index.Find(u"0123abcd-4567-89ef-0123-456789abcdef"), &objects[2]) << "lower case is another text";
    for (size_t i = 0; i < ascii.size(); ++i) {
        const std::u16string wide(ascii[i].begin(), ascii[i].end());
        EXPECT_EQ(index.Find(wide), &objects[i + 1]) << ascii[i];
    }
    // The same keys again replace what they hold, whichever way they are made.
    EXPECT_FALSE(index.Assign(u"0123ABCD-4567-89EF-0123-456789ABCDEF", &objects[1]));
    EXPECT_FALSE(index.Assign(CObjectPtrMap::KeyOfGuidBytes(bytes), &objects[2]));
    EXPECT_FALSE(index.Assign(CObjectPtrMap::KeyOf(u"B-1"), &objects[0]));
    EXPECT_EQ(index.FindAscii("0123ABCD-4567-89EF-0123-456789ABCDEF"), &objects[2]);
    EXPECT_EQ(index.FindAscii("B-1"), &objects[0]);
    EXPECT_EQ(index.size(), ascii.size() + 1);
}

TEST(GuidIndex, AbsentKeysFindNothingAndTheMapOperatorsActAsAMapDoes) {
    CObjectPtrMap index;
    auto objects = Objects(2);
    EXPECT_EQ(index.Find(u"A"), nullptr) << "an empty index";
    EXPECT_THROW(index.at(u"A"), std::out_of_range);
    index[u"A"] = &objects[0];
    EXPECT_EQ(index.Find(u"B"), nullptr);
    EXPECT_EQ(index.FindAscii("a"), nullptr) << "case counts";
    EXPECT_THROW(index.at(u"B"), std::out_of_range);
    EXPECT_EQ(index.count(u"B"), 0u);
    EXPECT_EQ(index[u"B"], nullptr) << "the operator stores null for a new key";
    EXPECT_EQ(index.size(), 2u);
    EXPECT_EQ(index.at(u"B"), nullptr) << "stored, if null";
    index[u"A"] = &objects[1];
    EXPECT_EQ(index.at(u"A"), &objects[1]);
    EXPECT_EQ(index.size(), 2u);
    index.clear();
    EXPECT_TRUE(index.empty());
    EXPECT_EQ(index.Find(u"A"), nullptr);
    EXPECT_TRUE(index.Assign(u"A", &objects[0])) << "usable again after clear";
    EXPECT_EQ(index.Find(u"A"), &objects[0]);
}

TEST(GuidIndex, KeepsEveryKeyWhileItGrows) {
    // Keys of both kinds, added one by one without room reserved, so the table grows many times
    // with long runs of taken slots; every key stays found after each growth.
    constexpr unsigned kKeys = 5000;
    auto objects = Objects(kKeys);
    std::vector<std::u16string> keys;
    for (unsigned i = 0; i < kKeys; ++i) {
        const std::string ascii = i % 3 == 0 ? "text-" + std::to_string(i) : MadeUpForm(i);
        keys.emplace_back(ascii.begin(), ascii.end());
    }
    CObjectPtrMap index;
    for (unsigned i = 0; i < kKeys; ++i) {
        ASSERT_TRUE(index.Assign(keys[i], &objects[i])) << i;
        if ((i & (i + 1)) == 0) {  // after each power of two: everything so far
            for (unsigned j = 0; j <= i; ++j)
                ASSERT_EQ(index.Find(keys[j]), &objects[j]) << i << " " << j;
        }
    }
    EXPECT_EQ(index.size(), kKeys);
    for (unsigned i = 0; i < kKeys; ++i) {
        EXPECT_EQ(index.Find(keys[i]), &objects[i]) << i;
        EXPECT_FALSE(index.Assign(keys[i], &objects[kKeys - 1 - i])) << i;
    }
    EXPECT_EQ(index.size(), kKeys);
    for (unsigned i = 0; i < kKeys; ++i)
        EXPECT_EQ(index.Find(keys[i]), &objects[kKeys - 1 - i]) << i;
    for (unsigned i = kKeys; i < kKeys + 200; ++i) {
        const std::string absent = MadeUpForm(i);
        EXPECT_EQ(index.FindAscii(absent), nullptr) << absent;
        EXPECT_EQ(index.FindAscii("text-" + std::to_string(i)), nullptr);
    }
    // A reserve after the keys are in keeps them.
    index.reserve(4 * kKeys);
    for (unsigned i = 0; i < kKeys; ++i)
        EXPECT_EQ(index.Find(keys[i]), &objects[kKeys - 1 - i]) << i;
}
