// Any bytes as a property document file, read in the section-per-object and in the
// key-per-object format and written again; the same bytes also as texts that the writer stores
// and as a menu item's caption, shortcut and properties, which must read back as written.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "FuzzDriveC.h"
#include "baselib/system/PROP_Document.h"
#include "baselib/system/PROP_IniValue.h"
#include "baselib/system/PROP_Object.h"
#include "platform/vcl/Exceptions.h"

namespace {

std::u16string Units(const uint8_t* data, size_t size) {
    std::u16string s;
    for (size_t i = 0; i + 1 < size; i += 2) s += static_cast<char16_t>(data[i] | (data[i + 1] << 8));
    return s;
}

// Names the one-line text cannot carry: a "(" ends the name, keywords turn values into true or
// false, and Caption and ShortCut go to a menu item's own fields.
bool Representable(const UnicodeString& name) {
    for (const char16_t* special : {u"Visible", u"ReadOnly", u"Required", u"Active", u"Caption", u"ShortCut"})
        if (name == special) return false;
    return name.Pos(u"(") == 0 && name.Pos(u"=") == 0 && !name.IsEmpty();
}

void CheckTexts(const std::u16string& text) {
    // A value ends at a zero, as for the ini functions.
    const std::u16string value = text.substr(0, text.find(u'\0'));
    for (bool unicode : {false, true})
        if (PROP::DecodeIniValue(PROP::EscapeIniText(text, unicode)).str() != value) std::abort();

    // Caption, shortcut and up to two properties, split at zeros (which comma texts end at).
    std::u16string parts[6];
    size_t n = 0, at = 0;
    for (; n < 6; ++n) {
        size_t end = text.find(u'\0', at);
        parts[n] = text.substr(at, end == std::u16string::npos ? std::u16string::npos : end - at);
        if (end == std::u16string::npos) break;
        at = end + 1;
    }
    PROP::CMenuItem item(u"m");
    item.mCaption = parts[0];
    item.mShortcut = parts[1];
    for (int p = 0; p < 2; ++p)
        if (Representable(parts[2 + 2 * p])) item.mProperties.AddProperty(parts[2 + 2 * p], parts[3 + 2 * p]);
    // Beside further properties the shortcut is stored as the number of its key, so digits alone
    // read back as the shortcut they number.
    if (!item.mProperties.empty() && !parts[1].empty() &&
        parts[1].find_first_not_of(u"0123456789") == std::u16string::npos)
        return;
    PROP::CMenuItem back(u"m", item.GetPropString());
    PROP::CProperties written, read;
    item.GetProperties(written);
    back.GetProperties(read);
    if (written.size() != read.size()) std::abort();
    auto r = read.begin();
    for (const auto& w : written) {
        if (w != *r) std::abort();
        ++r;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::u16string file = fuzzing::WriteOnDriveC("doc.txt", data, size);
    std::u16string copy = u"C:\\copy.txt";
    std::remove((fuzzing::DriveC() + "/copy.txt").c_str());
    try {
        PROP::CDocument doc;
        doc.LoadFromFile(file);
        doc.SaveToFile(copy);
        PROP::CMenuDoc menu(u"MAIN_MENU_ITEMS");
        menu.LoadFromFile(file);
        menu.SaveToFile(copy);
    } catch (const Exception&) {
        // A write the ini functions refuse raises: the promised answer, not a finding.
    }
    CheckTexts(Units(data, size));
    return 0;
}
