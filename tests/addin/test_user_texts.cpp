// What the user reads comes from the language files (or the host's catalogue): no literal text of
// words goes straight into a message box, a caption, a hint or an exception that is shown. The
// literals that are no user texts are listed below, each with the reason.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The add-in's own units; the binding's faults (addin/, hostdb/) are told to the host's maker.
const char* const kFolders[] = {"addin", "dialogs", "import", "instrument", "xml", "export"};

// An entry covers a literal when both `file` and `prefix` match from the start, so "addin/" covers
// a whole folder and a full path just one unit. `reason` is for the reader; no test evaluates it.
struct Allowed {
    const char* file;    // below the source folder
    const char* prefix;  // the literal begins so
    const char* reason;
};

// Prefixes are compared with the source text as written, with its escapes unresolved. A line break
// in a literal is thus a backslash and an n here, which is why the backslashes are doubled in this
// table.
const Allowed kAllowed[] = {
    {"addin/", "the host", "a host that breaks the binding's contract; told to the host's maker"},
    {"addin/", "AObject.", "a host that breaks the binding's contract"},
    {"addin/", "AM_Tester.", "a host that breaks the binding's contract"},
    {"addin/", "SetStreambufLink", "a host that breaks the binding's contract"},
    {"import/", "The host created no", "a host that breaks its contract of creating records"},
    {"import/VARN_M_MPwrInstTesterDispatch.cpp", "DO_CANCEL", "a signal within the module's import, never shown"},
    {"instrument/AWU_ComPort.cpp", "Setted kind of timeout", "caught by the driver, which shows its own text"},
    {"instrument/AWU_FileLogStream.cpp", "The traffic log needs the add-in object", "a fault of the program itself"},
    {"instrument/Win_com_utilities.cpp", "the driver name has no letters", "caught where the port names are read"},
    {"xml/XML_NodeModel.cpp", "The node has no attribute", "an index out of range: a fault of the program"},
    {"xml/XML_NodeModel.cpp", "The document has more names", "the reader's reason, shown as the parser's own are"},
    {"xml/XML_XMLReadWriter.cpp", "No random GUID", "the system's random source failed"},
    {"xml/XML_NodeModel.cpp", "No random GUID", "the system's random source failed"},
    {"xml/VARN_M_Xml_Import.cpp", "A field table holds more than", "a fault of the program's own field tables"},
    {"xml/VARN_M_ObjectPtrMap.cpp", "no element object has that guid", "a map's lookup of a missing key: a fault of the program"},
    {"xml/XML_DLG_XMLReadWriter.cpp", "DLG_XMLReadWriter", "the form's name; it shows only as a diagnostic view"},
    {"xml/XML_DLG_XMLReadWriter.cpp", "OK", "the button of the diagnostic view"},
    {"dialogs/U_VARNM_PROGRESSBAR.cpp", "DLG_PROGRESSBAR", "the designed caption, which each use replaces"},
    {"dialogs/U_VARNM_Filter.cpp", "List index out of bounds", "an index out of range: a fault of the program"},
    {"dialogs/U_VARNM_ResultFilter.cpp", "A result row without", "a fault of the program's own grid data"},
    {"dialogs/U_VARNM_Filter.cpp", "the entry \\\"", "told to a driver that acts on a greyed entry, as no user can"},
    {"dialogs/U_AWU_DLG_FirstUseInfo.cpp", "\\n\\n\\t\\t\\tMissing Infofile", "the first-use page's own fixed text"},
    {"dialogs/U_AWU_DLG_Info.cpp", "AddIn:", "the about box's fixed product terms"},
    {"dialogs/U_AWU_DLG_Info.cpp", " Version: ", "the about box's fixed product terms"},
    {"dialogs/U_AWU_DLG_Info.cpp", " (ZV", "the about box's fixed product terms"},
};

struct Found {
    // Path below the source folder, a colon and the line number, such as "xml/a.cpp:12". The path
    // comes first so that `Allowed::file` can be matched as a prefix.
    std::string place;
    std::string literal;
};

// Literals of words as the first argument of what shows a text.
std::vector<Found> LiteralUserTexts() {
    // Group 1 is the call or the throw, group 2 the text between the quotes, in which an escaped
    // quote doesn't end the literal. Only a literal directly after the opening parenthesis
    // matches: ShowMessage(u"Done") yields Done, but a text that follows another argument is
    // passed over. The raw string needs its own delimiter because the pattern itself contains a
    // parenthesis followed by a quote.
    static const std::regex shown(
        R"re(((?:MessageBox[W2]?|DialogMessageBox|ShowMessage|SetCaption|SetText|SetHint|SetTitle)\(|throw\s+[A-Za-z_:]+\()\s*u?"((?:[^"\\]|\\.)*)")re");
    // Two letters in a row count as words, so "OK" is reported while "%d" or a lone "\n" is not.
    static const std::regex words("[A-Za-z]{2}");
    std::vector<Found> found;
    for (const char* folder : kFolders) {
        fs::path root = fs::path(ZENTA_SOURCE_DIR) / folder;
        // A missing folder is skipped without an error. A wrong source folder would thus give an
        // empty result, which the first test below turns into a failure.
        if (!fs::exists(root)) continue;
        for (const auto& entry : fs::recursive_directory_iterator(root)) {
            if (!entry.is_regular_file() || entry.path().extension() != ".cpp") continue;
            std::string file = entry.path().lexically_relative(ZENTA_SOURCE_DIR).string();
            std::ifstream in(entry.path(), std::ios::binary);
            std::string line;
            // Lines are matched one at a time, so a call and its literal are paired only when they
            // stand on the same line.
            for (int n = 1; std::getline(in, line); ++n) {
                // Whatever follows the first // is cut off, so calls that are commented out aren't
                // reported.
                size_t comment = line.find("//");
                std::string code = comment == std::string::npos ? line : line.substr(0, comment);
                // One line may hold several calls, and each is reported on its own.
                for (auto it = std::sregex_iterator(code.begin(), code.end(), shown); it != std::sregex_iterator(); ++it) {
                    std::string literal = (*it)[2].str();
                    if (std::regex_search(literal, words)) found.push_back({file + ":" + std::to_string(n), literal});
                }
            }
        }
    }
    return found;
}

bool IsAllowed(const Found& f) {
    for (const Allowed& a : kAllowed)
        if (f.place.rfind(a.file, 0) == 0 && f.literal.rfind(a.prefix, 0) == 0) return true;
    return false;
}

// Guards the next test, which would pass without checking anything if the scan came back empty.
TEST(UserTexts, TheScanFindsWhatItLooksFor) {
    // The scan must see the literals that stay: without them it would prove nothing.
    std::vector<Found> found = LiteralUserTexts();
    int allowed = 0;
    // Counts the literals found, not the table entries: several literals under one entry each add
    // one.
    for (const Found& f : found) allowed += IsAllowed(f);
    EXPECT_GE(allowed, 10) << "the scan found too few literals: wrong source folder or pattern?";
}

// An expectation for each literal, so a single run lists all the offending places.
TEST(UserTexts, NoLiteralTextIsShownToTheUser) {
    for (const Found& f : LiteralUserTexts())
        EXPECT_TRUE(IsAllowed(f)) << f.place << ": \"" << f.literal
                                  << "\" is shown to the user; take it from the language files";
}

// The reverse check: an entry left behind after its literal is gone would silently admit a new
// text with the same beginning. The match is written out here because IsAllowed doesn't tell which
// entry matched.
TEST(UserTexts, EveryAllowedLiteralStillExists) {
    std::vector<Found> found = LiteralUserTexts();
    for (const Allowed& a : kAllowed) {
        bool used = false;
        for (const Found& f : found) used = used || (f.place.rfind(a.file, 0) == 0 && f.literal.rfind(a.prefix, 0) == 0);
        EXPECT_TRUE(used) << a.file << " \"" << a.prefix << "\" is allowed but no longer there; remove it from the list";
    }
}

}  // namespace
