// The second wide ini-file class: the Windows ini-file class with reading members named Read...
// where it names them Get..., and a default folder of its own.
#pragma once

#include "baselib/config/Win_inifilew.h"
#include "baselib/strings/UTL_STR_String.h"

namespace WIN {

// Gives CIniFileW a second set of names by forwarding each read and write to an inner object,
// which holds the section, the file and the platform access. A constructor or Init binds that
// object, and SetSection can then switch the section while the file stays. The two-argument Init
// and the read-only warning have code of their own instead of plain forwarding. Errors keep the
// inner class's split: writers raise an exception, deletions answer false.
class CIniFileW2 {
public:
    CIniFileW2() = default;
    // File name first, then section, and no default folder is applied. The number is ignored by
    // the inner class.
    CIniFileW2(int i, const UnicodeString& fileName, const UnicodeString& section) : ini_(i, fileName, section) {}
    explicit CIniFileW2(const UnicodeString& section) { Init(section); }
    // Passes through the Init of this class, so a bare file name gets this class's folder and not
    // the one set on CIniFileW.
    CIniFileW2(const UnicodeString& section, const UnicodeString& fileName) { Init(section, fileName); }
    CIniFileW2(const UnicodeString& section, const UnicodeString& fileName, const UnicodeString& folder) {
        Init(section, fileName, folder);
    }

    void Init(const UnicodeString& section) { ini_.Init(section); }
    void Init(const UnicodeString& section, const UnicodeString& fileName);
    // Pure joining: the folder needs its final backslash, and an empty file name ignores the
    // folder and selects win.ini.
    void Init(const UnicodeString& section, const UnicodeString& fileName, const UnicodeString& folder) {
        ini_.Init(section, fileName, folder);
    }
    // Also drops the file, so calls made before the next Init go to win.ini.
    void Clear() { ini_.Clear(); }
    // Shared by all objects of this class; call it before the two-argument Init that is to use it.
    static void SetPath(const UnicodeString& folder);
    void SetSection(const UnicodeString& section) { ini_.SetSection(section); }
    bool FileExists() const { return ini_.FileExists(); }
    bool FileReadOnly() { return ini_.FileReadOnly(); }
    // The catalogue's text with its escape sequences applied, shown as it is.
    bool ShowReadOnlyWarinig();

    // Answers the number of characters without the zero that ends the list; 0 means no names.
    DWORD ReadSections(char16_t* buffer, unsigned size) const { return ini_.GetSections(buffer, size); }
    DWORD ReadKeys(char16_t* buffer, unsigned size) const { return ini_.GetKeys(buffer, size); }
    // The names are read wide and then converted, so the answer counts bytes. A size of 0 leaves
    // the buffer untouched.
    DWORD ReadSections(char* buffer, unsigned size) const { return ini_.GetSections(buffer, size); }
    DWORD ReadKeys(char* buffer, unsigned size) const { return ini_.GetKeys(buffer, size); }
    bool ReadBool(const UnicodeString& key, bool def) const { return ini_.GetBool(key, def); }
    // t and f are the words for true and false, compared without regard to case; anything else
    // gives def.
    bool ReadBool(const UnicodeString& key, const UnicodeString& t, const UnicodeString& f, bool def) const {
        return ini_.GetBool(key, t, f, def);
    }
    int ReadInt(const UnicodeString& key, int def) const { return ini_.GetInt(key, def); }
    // Read as text and then converted, so a missing key, an empty value and text that is no number
    // all give def.
    int64_t ReadInt64(const UnicodeString& key, int64_t def) const { return ini_.GetInt64(key, def); }
    // Expects a decimal point whatever the user's locale, and accepts +oo and -oo for the ends of
    // the float range.
    float ReadFloat(const UnicodeString& key, float def) const { return ini_.GetFloat(key, def); }
    bool ReadStringBuf(const UnicodeString& key, UnicodeString& value) const { return ini_.GetString(key, value); }
    // A non-empty def makes the answer true even when the key is missing; use the form without def
    // to test for a value.
    bool ReadStringBuf(const UnicodeString& key, UnicodeString& value, const UnicodeString& def) const {
        return ini_.GetString(key, value, def);
    }
    DWORD ReadStringBuf(const UnicodeString& key, char16_t* buffer, unsigned size, const char16_t* def) const {
        return ini_.GetString(key, buffer, size, def);
    }
    DWORD ReadStringBuf(const AnsiString& key, char* buffer, unsigned size, const char* def) const {
        return ini_.GetString(key, buffer, size, def);
    }
    // A missing key and an empty value look the same here, both giving an empty string.
    UnicodeString ReadString(const UnicodeString& key) { return ini_.GetVclString(key); }
    UnicodeString ReadString(const UnicodeString& key, const UnicodeString& def) { return ini_.GetVclString(key, def); }
    AnsiString ReadAnsiString(const AnsiString& key, const char* def) const { return ini_.GetAnsiString(key, def); }
    UnicodeString ReadUnicodeString(const UnicodeString& key, const char16_t* def) const {
        return ini_.GetUnicodeString(key, def);
    }
    // def is run through the escape step like a stored text.
    UnicodeString ReadEscSeqString(const UnicodeString& key, const UnicodeString& def) const {
        return ini_.GetEscSeqString(key, def);
    }
    // Takes off the brackets that WriteCommaText adds; text without them comes back unchanged.
    UnicodeString ReadCommaText(const UnicodeString& key, const UnicodeString& def) const {
        return ini_.GetCommaText(key, def);
    }
    UnicodeString ReadUTF8String(const UnicodeString& key, const UnicodeString& def) { return ini_.GetUTF8String(key, def); }

    bool WriteString(const UnicodeString& key, const UnicodeString& v) { return ini_.WriteString(key, v); }
    bool WriteBool(const UnicodeString& key, bool v) { return ini_.WriteBool(key, v); }
    // Writes t or f as given; pass the same pair to ReadBool, since the form without words knows
    // only TRUE and FALSE.
    bool WriteBool(const UnicodeString& key, bool v, const UnicodeString& t, const UnicodeString& f) {
        return ini_.WriteBool(key, v, t, f);
    }
    bool WriteInt(const UnicodeString& key, int v) { return ini_.WriteInt(key, v); }
    bool WriteInt64(const UnicodeString& key, int64_t v) { return ini_.WriteInt64(key, v); }
    // Precision is limited to six significant digits, so a value with more does not read back
    // exactly.
    bool WriteFloat(const UnicodeString& key, float v) { return ini_.WriteFloat(key, v); }
    bool WriteEscSeqString(const UnicodeString& key, const UnicodeString& v) { return ini_.WriteEscSeqString(key, v); }
    bool WriteCommaText(const UnicodeString& key, const UnicodeString& v) { return ini_.WriteCommaText(key, v); }
    // Converts the key as well as the text; ReadUTF8String is its counterpart.
    bool WriteUTF8String(const UnicodeString& key, const UnicodeString& v) { return ini_.WriteUTF8String(key, v); }
    UTL::CString ReadSTDString(const AnsiString& key, const char* def) const { return ini_.GetSTDString(key, def); }
    bool WriteSTDString(const UnicodeString& key, const UTL::CString& v) { return ini_.WriteSTDString(key, v); }
    bool DeleteKey(const UnicodeString& key) { return ini_.DeleteKey(key); }
    bool DeleteSection() { return ini_.DeleteSection(); }
    // Call before the first write when the file may be read-only. The answer is 0 or a Windows
    // error code, and nothing is raised.
    int PrepareWrite() { return ini_.PrepareWrite(); }
    int DiscardCache() { return ini_.DiscardCache(); }
    void Flush() { ini_.Flush(); }

private:
    // The only state of the object; its own copy operations make the implicit copy of this class
    // correct.
    CIniFileW ini_;
};

}  // namespace WIN
