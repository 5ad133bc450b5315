// The add-in's language files against the code: every text number the add-in's sources use has a
// text in each shipped language, and the files keep their shape (section IDS, sorted keys).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "baselib/config/BTL_IDSIni.h"
#include "instrument/VARN_M_StdMeasuring.h"
#include "platform/win/DriveMap.h"

namespace {

namespace fs = std::filesystem;

const char* const kLanguages[] = {"de", "en_GB"};
// The folders whose units make the add-in library.
const char* const kAddInFolders[] = {"addin", "baselib", "dialogs", "hostdb", "import", "instrument", "xml", "export"};

fs::path LanguageFile(const std::string& language) {
    return fs::path(ZENTA_SOURCE_DIR) / "data/addin/IDS" / ("AddIn_KELDRIX_ZENTA_" + language + ".ids");
}

// Every literal text number (3000xxxxx, 6000xxxxx, 7000xxxxx) in the sources, with one place of use.
std::map<int, std::string> NumbersInSources() {
    std::map<int, std::string> used;
    const std::regex number(R"((^|[^0-9A-Za-z_])([367]000[0-9]{5})($|[^0-9]))");
    for (const char* folder : kAddInFolders) {
        fs::path root = fs::path(ZENTA_SOURCE_DIR) / folder;
        if (!fs::exists(root)) continue;
        for (const auto& entry : fs::recursive_directory_iterator(root)) {
            const std::string ext = entry.path().extension().string();
            if (!entry.is_regular_file() || (ext != ".cpp" && ext != ".h")) continue;
            std::ifstream in(entry.path());
            std::string line;
            for (int n = 1; std::getline(in, line); ++n) {
                for (auto it = std::sregex_iterator(line.begin(), line.end(), number); it != std::sregex_iterator(); ++it)
                    used.emplace(std::stoi((*it)[2].str()), entry.path().lexically_relative(ZENTA_SOURCE_DIR).string() +
                                                               ":" + std::to_string(n));
            }
        }
    }
    return used;
}

// The keys of a language file in file order, read as the bytes stand.
std::vector<std::string> KeysInFileOrder(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::string line;
    std::vector<std::string> keys;
    std::getline(in, line);
    EXPECT_EQ(line, "[IDS]\r") << file << ": the one section comes first, lines end with CR LF";
    while (std::getline(in, line)) {
        if (line.empty() || line == "\r") continue;
        EXPECT_EQ(line.back(), '\r') << file << ": " << line;
        EXPECT_NE(line[0], '[') << file << ": a second section " << line;
        keys.push_back(line.substr(0, line.find('=')));
    }
    return keys;
}

TEST(LanguageFiles, EveryTextNumberTheCodeUsesHasATextInEveryLanguage) {
    std::map<int, std::string> used = NumbersInSources();
    ASSERT_GT(used.size(), 100u) << "the scan of the sources found too little: wrong source folder?";
    // The standard measurings take their numbers from their codes, not from literals.
    const std::pair<int, int> codeRanges[] = {{0, 200000}, {1000000, 1000100}, {9000000, 9000100}};
    for (const auto& [from, to] : codeRanges)
        for (int code = from; code <= to; ++code)
            if (int n = VARN_M::StdMeasuringTextNumber(code)) used.emplace(n, "measuring code " + std::to_string(code));

    for (const char* language : kLanguages) {
        BTL::CIDSIniFile texts(UnicodeString(drivemap::ToWindows(LanguageFile(language).string())), u"IDS",
                               static_cast<const char*>(nullptr));
        for (const auto& [number, place] : used)
            EXPECT_FALSE(texts.GetString(number).Trim().IsEmpty())
                << language << ": no text for " << number << " (used at " << place << ")";
    }
}

TEST(LanguageFiles, KeysAreNineDigitsSortedOnceAndTheSameInEveryLanguage) {
    std::vector<std::string> first;
    for (const char* language : kLanguages) {
        std::vector<std::string> keys = KeysInFileOrder(LanguageFile(language));
        ASSERT_FALSE(keys.empty()) << language;
        for (size_t i = 0; i < keys.size(); ++i) {
            EXPECT_TRUE(std::regex_match(keys[i], std::regex("[0-9]{9}"))) << language << ": key " << keys[i];
            if (i > 0) {
                EXPECT_LT(keys[i - 1], keys[i]) << language << ": out of order or twice";
            }
        }
        if (first.empty()) {
            first = keys;
        } else {
            EXPECT_EQ(std::set<std::string>(keys.begin(), keys.end()), std::set<std::string>(first.begin(), first.end()))
                << language << " and " << kLanguages[0] << " hold different numbers";
        }
    }
}

TEST(LanguageFiles, TextsKeepTheirEdgeBlanksAndEscapes) {
    // Texts that are joined to others need their blanks; the reader trims unquoted values.
    struct Case {
        int number;
        bool leadingBlank, trailingBlank;
    };
    const Case cases[] = {{300001163, false, true}, {300001164, false, true}, {300001211, true, false},
                          {300001212, true, false}, {300030051, true, false}, {300030053, false, true},
                          {300002100, false, true}, {300002101, true, false}, {700020139, false, true}};
    for (const char* language : kLanguages) {
        BTL::CIDSIniFile texts(UnicodeString(drivemap::ToWindows(LanguageFile(language).string())), u"IDS",
                               static_cast<const char*>(nullptr));
        for (const Case& c : cases) {
            UnicodeString t = texts.GetString(c.number);
            ASSERT_GT(t.Length(), 1) << language << " " << c.number;
            EXPECT_EQ(t[1] == u' ', c.leadingBlank) << language << " " << c.number << " [" << t << "]";
            EXPECT_EQ(t[t.Length()] == u' ', c.trailingBlank) << language << " " << c.number << " [" << t << "]";
            EXPECT_NE(t[1], u'"') << language << " " << c.number << ": the quotes are the file's, not the text's";
        }
        EXPECT_EQ(texts.GetString(300040107), u":\n") << language;
    }
}

}  // namespace
