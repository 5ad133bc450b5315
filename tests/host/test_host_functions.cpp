// The emulator offers every function the add-in asks the host for: the class and method names are
// collected from the add-in's call sites in its sources, so a new call site without its host
// function fails here instead of in the middle of a user's import.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "host/HostApp.h"
#include "host/HostFunctions.h"
#include "host/HostObjects.h"
#include "host/InstallTest.h"
#include "host/RecordObjects.h"

namespace {

using Pair = std::pair<std::string, std::string>;

std::string Collapsed(const std::string& text) {
    std::string out;
    for (char c : text) {
        const bool space = c == ' ' || c == '\n' || c == '\r' || c == '\t';
        if (space && (out.empty() || out.back() == ' ')) continue;
        out += space ? ' ' : c;
    }
    return out;
}

// The text of a string literal at `at` (which holds the opening quote), or empty.
std::string Literal(const std::string& s, size_t at) {
    if (at >= s.size() || s[at] != '"') return std::string();
    size_t end = s.find('"', at + 1);
    return end == std::string::npos ? std::string() : s.substr(at + 1, end - at - 1);
}

size_t SkipSpace(const std::string& s, size_t at) {
    while (at < s.size() && s[at] == ' ') ++at;
    return at;
}

// The two arguments of a call whose parenthesis opens at `at`: a literal, or the unit's kHost
// constant, then a literal. False for any other form (the lookup helpers themselves).
bool Arguments(const std::string& s, size_t at, const std::string& hostClass, Pair& out) {
    at = SkipSpace(s, at);
    if (at >= s.size() || s[at] != '(') return false;
    at = SkipSpace(s, at + 1);
    std::string cls;
    if (s.compare(at, 5, "kHost") == 0) {
        cls = hostClass;
        at += 5;
    } else {
        cls = Literal(s, at);
        if (cls.empty()) return false;
        at += cls.size() + 2;
    }
    at = SkipSpace(s, at);
    if (at >= s.size() || s[at] != ',') return false;
    std::string method = Literal(s, SkipSpace(s, at + 1));
    if (cls.empty() || method.empty()) return false;
    out = {cls, method};
    return true;
}

// Every (class, method) of one source text: the host-function slots and the direct lookups.
void CollectFrom(const std::string& raw, std::set<Pair>& pairs, int& unread) {
    const std::string s = Collapsed(raw);
    std::string hostClass;
    const std::string kHostDecl = "constexpr const char* kHost = ";
    if (size_t at = s.find(kHostDecl); at != std::string::npos) hostClass = Literal(s, at + kHostDecl.size());
    for (const std::string slot : {"CHostFunction<", "Slot<"}) {
        for (size_t at = s.find(slot); at != std::string::npos; at = s.find(slot, at + 1)) {
            // Past the template arguments, then the variable's name.
            size_t p = at + slot.size();
            for (int depth = 1; p < s.size() && depth > 0; ++p) depth += s[p] == '<' ? 1 : s[p] == '>' ? -1 : 0;
            p = SkipSpace(s, p);
            while (p < s.size() && (std::isalnum(static_cast<unsigned char>(s[p])) || s[p] == '_')) ++p;
            Pair pair;
            if (Arguments(s, p, hostClass, pair)) {
                pairs.insert(pair);
            } else if (s.compare(SkipSpace(s, p), 1, "(") == 0) {
                ++unread;
            }
        }
    }
    const std::string lookup = "LookupHostFunction";
    for (size_t at = s.find(lookup); at != std::string::npos; at = s.find(lookup, at + 1)) {
        Pair pair;
        if (Arguments(s, at + lookup.size(), hostClass, pair)) pairs.insert(pair);
    }
}

std::set<Pair> AddInCallSites(int& unread) {
    std::set<Pair> pairs;
    for (const char* folder : {"addin", "baselib", "dialogs", "hostdb", "import", "instrument", "xml"}) {
        for (const auto& entry : std::filesystem::recursive_directory_iterator(std::string(ZENTA_SOURCE_DIR) + "/" + folder)) {
            const std::string ext = entry.path().extension().string();
            if (!entry.is_regular_file() || (ext != ".cpp" && ext != ".h")) continue;
            std::ifstream in(entry.path(), std::ios::binary);
            CollectFrom(std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()), pairs, unread);
        }
    }
    return pairs;
}

TEST(HostFunctions, TheEmulatorOffersEveryFunctionTheAddInAsksFor) {
    host::RegisterAddInMethods();
    host::RegisterObjectMethods();
    host::RegisterRecordObjectMethods();
    host::insttest::RegisterInstallTestMethods();
    int unread = 0;
    const std::set<Pair> asked = AddInCallSites(unread);
    // The collector reads the call sites it is meant to read: the three forms all occur.
    ASSERT_GT(asked.size(), 100u);
    EXPECT_TRUE(asked.count({"CLST_EI_Facility", "NewLink"}));  // a slot with two literals
    EXPECT_TRUE(asked.count({"_CRoDatabase", "Commit"}));       // a slot of the unit's class
    EXPECT_TRUE(asked.count({"CAddIn", "MessageBox2"}));        // a direct lookup
    // The generic lookup helpers take their names from their callers.
    EXPECT_LE(unread, 2) << "call sites whose names the collector cannot read";
    std::vector<std::string> missing;
    for (const auto& [cls, method] : asked)
        if (!host::FindFunction(cls.c_str(), method.c_str())) missing.push_back(cls + "." + method);
    EXPECT_EQ(missing, std::vector<std::string>{});
}

}  // namespace
