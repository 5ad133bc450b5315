// The shipped texts against the code and the data: every text number the add-in's sources or data
// use has a text in each shipped language, the files keep their shape (section IDS, sorted keys),
// every host catalogue key the sources ask for is in each shipped catalogue, and a text's
// placeholders are the same in every language, since a text that does not fit its arguments
// is refused when it is formatted.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <regex>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "baselib/config/BTL_IDSIni.h"
#include "instrument/VARN_M_StdMeasuring.h"
#include "platform/ids/IDS_PROC.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/win/DriveMap.h"
#include "platform/win/Profile.h"

namespace {

namespace fs = std::filesystem;

const char* const kLanguages[] = {"de", "en_GB"};
// The folders whose units make the add-in library.
const char* const kAddInFolders[] = {"addin", "baselib", "dialogs", "hostdb", "import", "instrument", "xml", "export"};

fs::path LanguageFile(const std::string& language) {
    return fs::path(ZENTA_SOURCE_DIR) / "data/addin/IDS" / ("AddIn_KELDRIX_ZENTA_" + language + ".ids");
}

// Every text number (3000xxxxx, 6000xxxxx, 7000xxxxx) in the files below the folders whose names
// end in one of the extensions, with one place of use.
void CollectNumbers(const std::vector<std::string>& folders, const std::set<std::string>& extensions,
                    std::map<int, std::string>& used) {
    const std::regex number(R"((^|[^0-9A-Za-z_])([367]000[0-9]{5})($|[^0-9]))");
    for (const std::string& folder : folders) {
        fs::path root = fs::path(ZENTA_SOURCE_DIR) / folder;
        if (!fs::exists(root)) continue;
        for (const auto& entry : fs::recursive_directory_iterator(root)) {
            if (!entry.is_regular_file() || !extensions.count(entry.path().extension().string())) continue;
            std::ifstream in(entry.path(), std::ios::binary);
            std::string line;
            for (int n = 1; std::getline(in, line); ++n) {
                for (auto it = std::sregex_iterator(line.begin(), line.end(), number); it != std::sregex_iterator(); ++it)
                    used.emplace(std::stoi((*it)[2].str()), entry.path().lexically_relative(ZENTA_SOURCE_DIR).string() +
                                                               ":" + std::to_string(n));
            }
        }
    }
}

std::map<int, std::string> NumbersInSources() {
    std::map<int, std::string> used;
    CollectNumbers(std::vector<std::string>(std::begin(kAddInFolders), std::end(kAddInFolders)), {".cpp", ".h"}, used);
    return used;
}

// The data the system ships or reads: definition lists, host tables and their first rows, the
// host database script, instrument data sets and the demo's answers. The language files
// themselves are left out: their keys are what is checked.
std::map<int, std::string> NumbersInData() {
    std::map<int, std::string> used;
    CollectNumbers({"data", "hostdb/tables", "tools"}, {".json", ".def", ".sql", ".xml"}, used);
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

// The printf conversions of a text in order, by the kind of argument each takes ("s" a text, "d" a
// whole number or character, "f" a number, "p" a pointer); "%%" takes none. Positional places
// ("%1") and named macros ("%FILENAME%"), which the code replaces itself, count as they stand.
std::vector<std::string> Placeholders(const std::string& text) {
    static const std::regex place(
        R"(%%|%[A-Z][A-Z_]+%|%[0-9]+(?![0-9]*[a-zA-Z$])|%[-+ #0]*(\*|[0-9]+)?(\.(\*|[0-9]+))?(hh|h|ll|l|L|z|j|t|q|I64)?([a-zA-Z]))");
    std::vector<std::string> kinds;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), place); it != std::sregex_iterator(); ++it) {
        const std::string token = it->str();
        if (token == "%%") continue;
        const std::string conv = (*it)[5].str();
        if (conv.empty()) {
            kinds.push_back(token);
        } else if (std::string("sS").find(conv) != std::string::npos) {
            kinds.push_back("s");
        } else if (std::string("diuxXocC").find(conv) != std::string::npos) {
            kinds.push_back("d");
        } else if (std::string("eEfgG").find(conv) != std::string::npos) {
            kinds.push_back("f");
        } else {
            kinds.push_back(conv == "p" ? "p" : "?" + conv);
        }
        if (!(*it)[1].str().empty() && (*it)[1].str() == "*") kinds.insert(kinds.end() - 1, "d");
        if (!(*it)[3].str().empty() && (*it)[3].str() == "*") kinds.insert(kinds.end() - 1, "d");
    }
    return kinds;
}

std::string Join(const std::vector<std::string>& parts) {
    std::string r;
    for (const std::string& p : parts) r += (r.empty() ? "" : " ") + p;
    return "[" + r + "]";
}

TEST(LanguageFiles, PlaceholdersAreReadAsTheFormattingReadsThem) {
    const struct {
        const char* text;
        const char* kinds;
    } cases[] = {
        {"plain", "[]"},
        {"100%% of %s", "[s]"},
        {"%-5s|%05d|%x|%.2f|%c|%lu|%I64d", "[s d d f d d d]"},
        {"%*d and %.*s", "[d d d s]"},
        {"%1 then %2", "[%1 %2]"},
        {"the file %FILENAME% is here", "[%FILENAME%]"},
        {"odd %k", "[?k]"},
    };
    for (const auto& c : cases) EXPECT_EQ(Join(Placeholders(c.text)), c.kinds) << c.text;
}

TEST(LanguageFiles, EveryTextNumberTheCodeOrTheDataUsesHasATextInEveryLanguage) {
    std::map<int, std::string> used = NumbersInSources();
    ASSERT_GT(used.size(), 100u) << "the scan of the sources found too little: wrong source folder?";
    for (const auto& [number, place] : NumbersInData()) used.emplace(number, place);
    // The standard measurings take their numbers from their codes, which come with the
    // instrument's results and the host's records: every code of seven digits or fewer.
    int codesWithText = 0;
    for (int code = 0; code < 10000000; ++code)
        if (int n = VARN_M::StdMeasuringTextNumber(code)) {
            used.emplace(n, "measuring code " + std::to_string(code));
            ++codesWithText;
        }
    EXPECT_GT(codesWithText, 100) << "the standard measurings' codes were not found";

    for (const char* language : kLanguages) {
        BTL::CIDSIniFile texts(UnicodeString(drivemap::ToWindows(LanguageFile(language).string())), u"IDS",
                               static_cast<const char*>(nullptr));
        for (const auto& [number, place] : used)
            EXPECT_FALSE(texts.GetString(number).Trim().IsEmpty())
                << language << ": no text for " << number << " (used at " << place << ")";
    }
}

// The code names its text numbers in one header per subsystem (the files ending in "Texts.h"), in
// single constants and in rows of several. A number given two names could be changed under one of
// them only; a name given twice does not build, since the add-in's header includes all the others.
TEST(LanguageFiles, EveryNamedTextNumberHasOneName) {
    const std::regex single(R"(constexpr\s+int\s+(k\w+)\s*=\s*([0-9]+)\s*;)");
    const std::regex row(R"(constexpr\s+\w+\s+(k\w+)\s*\{([0-9,\s]+)\})");
    const std::regex digits("[0-9]+");
    std::map<int, std::set<std::string>> namesOf;
    int headers = 0;
    for (const char* folder : kAddInFolders) {
        for (const auto& entry : fs::recursive_directory_iterator(fs::path(ZENTA_SOURCE_DIR) / folder)) {
            const std::string file = entry.path().filename().string();
            if (!entry.is_regular_file() || file.size() < 7 ||
                file.compare(file.size() - 7, 7, "Texts.h") != 0)
                continue;
            ++headers;
            std::ifstream in(entry.path(), std::ios::binary);
            const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            auto note = [&](const std::string& name, int number) {
                if (number == 0) return;  // a row's empty place
                namesOf[number].insert(name);
            };
            for (auto it = std::sregex_iterator(text.begin(), text.end(), single);
                 it != std::sregex_iterator(); ++it)
                note((*it)[1].str(), std::stoi((*it)[2].str()));
            for (auto it = std::sregex_iterator(text.begin(), text.end(), row); it != std::sregex_iterator();
                 ++it) {
                const std::string places = (*it)[2].str();
                for (auto n = std::sregex_iterator(places.begin(), places.end(), digits);
                     n != std::sregex_iterator(); ++n)
                    note((*it)[1].str(), std::stoi(n->str()));
            }
        }
    }
    EXPECT_GE(headers, 5) << "the text-name headers were not found";
    ASSERT_GT(namesOf.size(), 300u) << "the scan of the headers found too little";
    for (const auto& [number, names] : namesOf) {
        std::string all;
        for (const std::string& name : names)
            all += " " + name;
        EXPECT_EQ(names.size(), 1u) << number << " is named" << all;
    }
}

TEST(LanguageFiles, EveryTextHasTheSamePlaceholdersInEveryLanguage) {
    std::vector<std::string> keys = KeysInFileOrder(LanguageFile(kLanguages[0]));
    ASSERT_FALSE(keys.empty());
    std::vector<std::unique_ptr<BTL::CIDSIniFile>> files;
    for (const char* language : kLanguages)
        files.push_back(std::make_unique<BTL::CIDSIniFile>(
            UnicodeString(drivemap::ToWindows(LanguageFile(language).string())), u"IDS", static_cast<const char*>(nullptr)));
    int withPlaces = 0;
    for (const std::string& key : keys) {
        const int number = std::stoi(key);
        const std::string first = Join(Placeholders(files[0]->GetString(number).ToUtf8()));
        withPlaces += first != "[]";
        for (size_t i = 1; i < files.size(); ++i)
            EXPECT_EQ(Join(Placeholders(files[i]->GetString(number).ToUtf8())), first)
                << number << ": " << kLanguages[i] << " against " << kLanguages[0];
    }
    EXPECT_GT(withPlaces, 0) << "no text with a placeholder was read";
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

// The host's text catalogues the project ships, and the keys the sources ask of them.
fs::path HostCatalogue(const std::string& language) {
    return fs::path(ZENTA_SOURCE_DIR) / "data/ids" / ("IDS_" + language + ".ini");
}
const char* const kHostLanguages[] = {"de", "en"};

struct CatalogueKeys {
    std::map<std::pair<std::string, std::string>, std::string> inSection;  // (section, key) -> place
    std::map<std::string, std::string> anywhere;                            // key -> place
};

CatalogueKeys KeysInSources() {
    CatalogueKeys found;
    const std::regex pair(R"re(u"(ids_[A-Za-z]+)",\s*u"([A-Za-z0-9_]+)")re");
    const std::regex key(R"re(u"((k?IDS|kXS)_[A-Za-z0-9_]+)")re");
    for (const char* folder : kAddInFolders) {
        fs::path root = fs::path(ZENTA_SOURCE_DIR) / folder;
        if (!fs::exists(root)) continue;
        for (const auto& entry : fs::recursive_directory_iterator(root)) {
            const std::string ext = entry.path().extension().string();
            if (!entry.is_regular_file() || (ext != ".cpp" && ext != ".h")) continue;
            std::ifstream in(entry.path());
            std::string line;
            for (int n = 1; std::getline(in, line); ++n) {
                const std::string place = entry.path().lexically_relative(ZENTA_SOURCE_DIR).string() + ":" +
                                          std::to_string(n);
                for (auto it = std::sregex_iterator(line.begin(), line.end(), pair); it != std::sregex_iterator(); ++it)
                    found.inSection.emplace(std::make_pair((*it)[1].str(), (*it)[2].str()), place);
                for (auto it = std::sregex_iterator(line.begin(), line.end(), key); it != std::sregex_iterator(); ++it)
                    found.anywhere.emplace((*it)[1].str(), place);
            }
        }
    }
    return found;
}

TEST(HostCatalogues, EveryKeyTheSourcesAskForIsInEveryShippedCatalogue) {
    const CatalogueKeys keys = KeysInSources();
    ASSERT_GT(keys.inSection.size(), 10u) << "the scan of the sources found too little";
    ASSERT_GT(keys.anywhere.size(), 30u);
    for (const char* language : kHostLanguages) {
        SCOPED_TRACE(language);
        ZRQ_IDS catalogue;
        ASSERT_TRUE(catalogue.Load(UnicodeString(drivemap::ToWindows(HostCatalogue(language).string()))));
        profile::Document doc;
        ASSERT_TRUE(doc.Load(UnicodeString(drivemap::ToWindows(HostCatalogue(language).string())).str()));
        const std::vector<std::u16string> sections = doc.Sections();
        for (const auto& [at, place] : keys.inSection)
            EXPECT_TRUE(catalogue.Has(UnicodeString(at.first.c_str()), UnicodeString(at.second.c_str())))
                << at.first << "::" << at.second << " (asked at " << place << ")";
        for (const auto& [key, place] : keys.anywhere) {
            bool held = false;
            for (const std::u16string& section : sections) held = held || catalogue.Has(UnicodeString(section), UnicodeString(key.c_str()));
            EXPECT_TRUE(held) << key << " in no section (asked at " << place << ")";
        }
    }
}

TEST(HostCatalogues, EveryTextHasTheSamePlaceholdersInEveryLanguage) {
    std::vector<ZRQ_IDS> catalogues(std::size(kHostLanguages));
    profile::Document first;
    ASSERT_TRUE(first.Load(UnicodeString(drivemap::ToWindows(HostCatalogue(kHostLanguages[0]).string())).str()));
    for (size_t i = 0; i < catalogues.size(); ++i)
        ASSERT_TRUE(catalogues[i].Load(UnicodeString(drivemap::ToWindows(HostCatalogue(kHostLanguages[i]).string()))));
    int texts = 0, withPlaces = 0;
    for (const std::u16string& section : first.Sections()) {
        for (const std::u16string& key : first.Keys(section)) {
            ++texts;
            const std::string base = Join(Placeholders(catalogues[0].ValueS(section, key).ToUtf8()));
            withPlaces += base != "[]";
            for (size_t i = 1; i < catalogues.size(); ++i) {
                EXPECT_TRUE(catalogues[i].Has(section, key)) << kHostLanguages[i] << " lacks " << UnicodeString(section).ToUtf8()
                                                             << "::" << UnicodeString(key).ToUtf8();
                EXPECT_EQ(Join(Placeholders(catalogues[i].ValueS(section, key).ToUtf8())), base)
                    << UnicodeString(section).ToUtf8() << "::" << UnicodeString(key).ToUtf8() << " in " << kHostLanguages[i];
            }
        }
    }
    EXPECT_GT(texts, 40);
    EXPECT_GT(withPlaces, 5);
}

}  // namespace

namespace {

// Words of a text that look like German letters written out (ae, oe, ue for ä, ö, ü): "ue" after
// a vowel or "q" ("neue", "Dauer", "Frequenz") and in "-uell" ("aktuell") is German as it stands,
// a word in capitals is a symbol ("UE"), a loan word keeps its spelling ("Bluetooth").
std::vector<std::string> WrittenOutUmlauts(const UnicodeString& text) {
    static const std::regex word(R"([A-Za-z\x80-\xff]+)");
    static const std::regex written(R"((^|[^aeqAEQ])ue(?!ll)|ae|oe|Ae|Oe|Ue)");
    std::vector<std::string> found;
    const std::string utf8 = text.ToUtf8();
    for (auto it = std::sregex_iterator(utf8.begin(), utf8.end(), word); it != std::sregex_iterator(); ++it) {
        const std::string w = it->str();
        bool capitals = true;
        for (char c : w) capitals = capitals && !(c >= 'a' && c <= 'z');
        // "zu" before a word beginning with "e" ("zuerst") is no letter written out either.
        const bool loanWord = w == "Bluetooth" || w.rfind("zue", 0) == 0 || w.rfind("Zue", 0) == 0;
        if (!capitals && !loanWord && std::regex_search(w, written)) found.push_back(w);
    }
    return found;
}

bool HasGermanLetter(const UnicodeString& text) {
    for (char16_t c : text.str())
        if (c == u'ä' || c == u'ö' || c == u'ü' || c == u'Ä' || c == u'Ö' || c == u'Ü' || c == u'ß') return true;
    return false;
}

}  // namespace

// The German texts go into customers' inspection databases and reports: read back through the
// readers the add-in and the host use, they hold their own letters, not ones written out.
TEST(GermanTexts, AreWrittenWithTheirOwnLetters) {
    {
        BTL::CIDSIniFile texts(UnicodeString(drivemap::ToWindows(LanguageFile("de").string())), u"IDS",
                               static_cast<const char*>(nullptr));
        int withLetters = 0;
        for (const std::string& key : KeysInFileOrder(LanguageFile("de"))) {
            const UnicodeString text = texts.GetString(std::stoi(key));
            withLetters += HasGermanLetter(text);
            for (const std::string& w : WrittenOutUmlauts(text)) ADD_FAILURE() << key << ": \"" << w << "\" in " << text;
        }
        EXPECT_GT(withLetters, 50) << "the reader does not decode the file's letters";
        EXPECT_EQ(texts.GetString(700020001), u"Niederohmige Durchgängigkeit");
    }
    ZRQ_IDS catalogue;
    ASSERT_TRUE(catalogue.Load(UnicodeString(drivemap::ToWindows(HostCatalogue("de").string()))));
    profile::Document doc;
    ASSERT_TRUE(doc.Load(UnicodeString(drivemap::ToWindows(HostCatalogue("de").string())).str()));
    int withLetters = 0;
    for (const std::u16string& section : doc.Sections())
        for (const std::u16string& key : doc.Keys(section)) {
            const UnicodeString text = catalogue.ValueS(section, key);
            withLetters += HasGermanLetter(text);
            for (const std::string& w : WrittenOutUmlauts(text))
                ADD_FAILURE() << UnicodeString(key).ToUtf8() << ": \"" << w << "\" in " << text;
        }
    EXPECT_GT(withLetters, 5) << "the catalogue's letters were not decoded";
}

// The German documents, read as their readers read them: the rich-text ones by a rich edit, the
// help page as UTF-8 text without its markup.
TEST(GermanTexts, TheDocumentsAreWrittenWithTheirOwnLetters) {
    const fs::path docs = fs::path(ZENTA_SOURCE_DIR) / "data/docs";
    for (const char* name : {"Readme_German.rtf", "Hints_German.rtf"}) {
        TRichEdit edit;
        edit.GetLines()->LoadFromFile(UnicodeString(drivemap::ToWindows((docs / name).string())));
        const UnicodeString text = edit.GetText();
        EXPECT_TRUE(HasGermanLetter(text)) << name << ": " << text;
        EXPECT_EQ(text.Pos(u"\\rtf"), 0) << name << " was not read as rich text";
        for (const std::string& w : WrittenOutUmlauts(text)) ADD_FAILURE() << name << ": \"" << w << "\"";
    }
    std::ifstream in(docs / "Help_German/HTML/Help_German.html", std::ios::binary);
    std::string html((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::string body = html.substr(html.find("<body>"));
    const UnicodeString text = UnicodeString::FromUtf8(std::regex_replace(body, std::regex("<[^>]*>|&[a-z]+;"), " "));
    EXPECT_TRUE(HasGermanLetter(text));
    for (const std::string& w : WrittenOutUmlauts(text)) ADD_FAILURE() << "Help_German.html: \"" << w << "\"";
}

TEST(GermanTexts, TheCheckFindsLettersWrittenOut) {
    EXPECT_EQ(WrittenOutUmlauts(u"Sie duerfen keine Anlagen aendern"), (std::vector<std::string>{"duerfen", "aendern"}));
    EXPECT_EQ(WrittenOutUmlauts(u"Das Messgeraet, Ausloesung"), (std::vector<std::string>{"Messgeraet", "Ausloesung"}));
    EXPECT_TRUE(WrittenOutUmlauts(u"Neue Frequenz, Dauer, aktuell, Erderspannung UE, Sequenzen, zuerst").empty());
}

// Every help context a dialog of the add-in sets has its topic on the help page of each language
// (the page goes to the element "ctx-N" for "?contextid=N").
TEST(HelpPages, EveryHelpContextOfTheDialogsHasItsTopic) {
    std::set<std::string> contexts;
    const std::regex set(R"(SetHelpContext\(([0-9]+)\))");
    const std::regex list(R"(contexts\[[0-9]+\] = \{([0-9, ]+)\})");
    for (const char* folder : kAddInFolders) {
        fs::path root = fs::path(ZENTA_SOURCE_DIR) / folder;
        if (!fs::exists(root)) continue;
        for (const auto& entry : fs::recursive_directory_iterator(root)) {
            if (!entry.is_regular_file() || entry.path().extension() != ".cpp") continue;
            std::ifstream in(entry.path());
            std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            for (auto it = std::sregex_iterator(text.begin(), text.end(), set); it != std::sregex_iterator(); ++it)
                contexts.insert((*it)[1].str());
            for (auto it = std::sregex_iterator(text.begin(), text.end(), list); it != std::sregex_iterator(); ++it) {
                const std::string numbers = (*it)[1].str();
                const std::regex number("[0-9]+");
                for (auto n = std::sregex_iterator(numbers.begin(), numbers.end(), number); n != std::sregex_iterator(); ++n)
                    contexts.insert(n->str());
            }
        }
    }
    contexts.erase("0");
    ASSERT_GE(contexts.size(), 5u) << "the scan of the dialogs found too little";
    for (const char* language : {"German", "English"}) {
        std::ifstream in(fs::path(ZENTA_SOURCE_DIR) / "data/docs" / ("Help_" + std::string(language)) / "HTML" /
                         ("Help_" + std::string(language) + ".html"));
        std::string page((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        ASSERT_FALSE(page.empty()) << language;
        for (const std::string& c : contexts)
            EXPECT_NE(page.find("id=\"ctx-" + c + "\""), std::string::npos) << language << ": no topic for context " << c;
    }
}
