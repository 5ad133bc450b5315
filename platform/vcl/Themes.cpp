/*
 * Holds the process-wide set of styles and knows which one is active. Loading a file parses its
 * header and colours, checks the name against the styles held and adds a new style, but does not
 * activate it. SetStyle and TrySetStyle find a held style and make it active, which recreates the
 * windows of the screen's forms unless it was active already. Style pointers belong to the set and
 * stay valid until Reset.
 */
#include "platform/vcl/Themes.h"

#include <algorithm>
#include <sstream>
#include <set>
#include <string>

#include "platform/vcl/Exceptions.h"
#include "platform/vcl/Forms.h"
#include "platform/win/CodePage.h"
#include "platform/win/DataFile.h"
#include "platform/win/DriveMap.h"

TSystemHooks TStyleManager::SystemHooks = TSystemHooks() << shMenus << shDialogs << shToolTips;

namespace {

// Owns the styles through unique_ptr, so handles and `active` survive growth of the vector. The
// system style is the first entry, put there by Reset.
struct Manager {
    std::vector<std::unique_ptr<TCustomStyleServices>> styles;
    TCustomStyleServices* active = nullptr;
    std::set<std::u16string> unhooked;
    int loads = 0;
    Manager() { Reset(); }
    void Reset() {
        styles.clear();
        styles.push_back(std::make_unique<TCustomStyleServices>(TStyleInfo{u"Windows", {}, {}, {}, {}},
                                                                std::map<TColor, TColor>{}, true));
        // Assigned directly, as clear() has just destroyed the style it pointed to; no window is
        // recreated on this path.
        active = styles.front().get();
        unhooked.clear();
        loads = 0;
    }
};

Manager& TheManager() {
    static Manager m;
    return m;
}

// Folds A to Z only; other letters must match exactly, so "Ä" and "ä" make different names.
std::u16string Lower(const UnicodeString& s) {
    std::u16string out(s.c_str());
    for (char16_t& c : out)
        if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c - u'A' + u'a');
    return out;
}

// getline leaves the "\r" of a CRLF line, hence its removal at the end.
std::string Trim(std::string s) {
    while (!s.empty() && (s.back() == '\r' || s.back() == ' ' || s.back() == '\t')) s.pop_back();
    size_t start = s.find_first_not_of(" \t");
    return start == std::string::npos ? std::string() : s.substr(start);
}

// Reads a style file; false when it is none.
bool ReadStyleFile(const UnicodeString& fileName, TStyleInfo& info, std::map<TColor, TColor>* colors) {
    std::string host = drivemap::ToHost(fileName.c_str());
    if (host.empty()) return false;
    std::string bytes;
    if (!win::ReadDataFile(host, bytes)) return false;
    std::istringstream in(bytes);
    std::string line, section;
    // Gathered locally so that `info` changes only on success; `colors` is filled line by line and
    // may hold some entries after a failure.
    TStyleInfo read;
    bool sawHeader = false;
    while (std::getline(in, line)) {
        line = Trim(line);
        if (line.empty() || line[0] == ';') continue;
        if (line.front() == '[' && line.back() == ']') {
            // A line passing the test has at least two characters, so size() - 2 cannot wrap; "[]"
            // gives an empty section name.
            section = line.substr(1, line.size() - 2);
            sawHeader = sawHeader || section == "VCLStyle";
            continue;
        }
        size_t eq = line.find('=');
        if (eq == std::string::npos) return false;
        // Splits at the first "=" only: "AuthorURL=a=b" gives the value "a=b".
        std::string key = Trim(line.substr(0, eq)), value = Trim(line.substr(eq + 1));
        UnicodeString v = UnicodeString::FromUtf8(value);
        if (section == "VCLStyle") {
            if (key == "Name") read.Name = v;
            else if (key == "Author") read.Author = v;
            else if (key == "AuthorEMail") read.AuthorEMail = v;
            else if (key == "AuthorURL") read.AuthorURL = v;
            else if (key == "Version") read.Version = v;
        } else if (section == "Colors" && colors) {
            // Reached only with a map, so IsValidStyle does not judge colour values. Unknown names
            // are skipped; an unreadable value for a known name rejects the file.
            TColor system = 0, color = 0;
            if (IdentToColor(UnicodeString::FromUtf8(key), system)) {
                try {
                    color = StringToColor(v);
                } catch (const Exception&) {
                    return false;
                }
                (*colors)[system] = color;
            }
        }
    }
    if (!sawHeader || read.Name.IsEmpty()) return false;
    info = read;
    return true;
}

[[noreturn]] void StyleError(const UnicodeString& text) { throw EStyleEngineException(text); }

void RecreateWindows(TWinControl* control) {
    control->RecreateWnd();
    for (int i = 0; i < control->ControlCount(); ++i)
        if (auto* child = dynamic_cast<TWinControl*>(control->Controls(i))) RecreateWindows(child);
}

// Another style makes the windows of the shown forms anew, so that they draw in it.
void Activate(TCustomStyleServices* style) {
    Manager& m = TheManager();
    if (m.active == style) return;
    // Set before the windows are rebuilt, so code that asks StyleServices() during the rebuild
    // gets the new style.
    m.active = style;
    if (!Screen) return;
    for (int i = 0; i < Screen->FormCount(); ++i) RecreateWindows(Screen->Forms(i));
}

}  // namespace

TColor TCustomStyleServices::GetSystemColor(TColor color) const {
    auto it = colors_.find(color);
    return it == colors_.end() ? color : it->second;
}

std::vector<UnicodeString> TStyleManager::StyleNames() {
    std::vector<UnicodeString> names;
    for (const auto& s : TheManager().styles) names.push_back(s->Name());
    return names;
}

TCustomStyleServices* TStyleManager::ActiveStyle() { return TheManager().active; }

TCustomStyleServices* TStyleManager::Style(const UnicodeString& name) {
    for (const auto& s : TheManager().styles)
        if (Lower(s->Name()) == Lower(name)) return s.get();
    return nullptr;
}

bool TStyleManager::IsValidStyle(const UnicodeString& fileName) {
    TStyleInfo info;
    return IsValidStyle(fileName, info);
}

bool TStyleManager::IsValidStyle(const UnicodeString& fileName, TStyleInfo& info) {
    return ReadStyleFile(fileName, info, nullptr);
}

TStyleManager::TStyleServicesHandle TStyleManager::LoadFromFile(const UnicodeString& fileName) {
    TStyleInfo info;
    std::map<TColor, TColor> colors;
    if (!ReadStyleFile(fileName, info, &colors)) StyleError(UnicodeString(u"Invalid style file: ") + fileName);
    // Also refuses a file calling itself "windows", since the system style holds that name.
    if (Style(info.Name)) StyleError(UnicodeString(u"Style '") + info.Name + u"' already registered.");
    Manager& m = TheManager();
    m.styles.push_back(std::make_unique<TCustomStyleServices>(info, std::move(colors)));
    ++m.loads;
    return m.styles.back().get();
}

void TStyleManager::SetStyle(TStyleServicesHandle style) {
    Manager& m = TheManager();
    // The handle is compared, not dereferenced, until it is found, so null or an unknown pointer
    // raises.
    for (const auto& s : m.styles)
        if (s.get() == style) {
            Activate(style);
            return;
        }
    StyleError(u"Invalid style handle.");
}

void TStyleManager::SetStyle(const UnicodeString& name) {
    TCustomStyleServices* s = Style(name);
    if (!s) StyleError(UnicodeString(u"Style '") + name + u"' not found.");
    Activate(s);
}

bool TStyleManager::TrySetStyle(const UnicodeString& name, bool showErrorDialog) {
    if (TCustomStyleServices* s = Style(name)) {
        Activate(s);
        return true;
    }
    if (showErrorDialog && Application)
        Application->MessageBox(UnicodeString(u"Style '") + name + u"' not found.", UnicodeString(), 0x10);
    return false;
}

// Records the exclusions: a class counts as hooked until its name is put in this set.
void TStyleManager::UnRegisterStyleHook(const UnicodeString& windowClass) {
    TheManager().unhooked.insert(Lower(windowClass));
}

bool TStyleManager::IsStyleHookRegistered(const UnicodeString& windowClass) {
    return TheManager().unhooked.count(Lower(windowClass)) == 0;
}

int TStyleManager::LoadCount() { return TheManager().loads; }

void TStyleManager::Reset() {
    TheManager().Reset();
    // SystemHooks lives outside Manager, so it needs its own reset, to the same value as its
    // definition.
    SystemHooks = TSystemHooks() << shMenus << shDialogs << shToolTips;
}

TCustomStyleServices* StyleServices() { return TStyleManager::ActiveStyle(); }
