// The ANSI ini-file class: the Windows ini-file class on 8-bit texts of the ANSI code page,
// with a default folder of its own.
#pragma once

#include "baselib/config/Win_inifilew.h"
#include "baselib/strings/UTL_STR_String.h"
#include "platform/vcl/AnsiString.h"

namespace WIN {

// Turns 8-bit arguments into wide strings, forwards to one inner CIniFileW, and turns its wide
// answers back into ANSI text. A constructor, Init or SetSection binds the section and file that
// later reads and writes use; after an Init without a file name they go to the user's win.ini.
// Text the ANSI code page cannot hold does not survive the way back, so GetUnicodeString, which
// stays wide throughout, is the reader for such values.
class CIniFileA {
public:
    CIniFileA() = default;
    // Here the file comes before the section, the reverse of the forms below. The number only
    // selects this form; the inner class ignores its value.
    CIniFileA(int i, const AnsiString& fileName, const AnsiString& section) : ini_(i, W(fileName), W(section)) {}
    explicit CIniFileA(const AnsiString& section) { Init(section); }
    CIniFileA(const AnsiString& section, const AnsiString& fileName) { Init(section, fileName); }
    CIniFileA(const AnsiString& section, const AnsiString& fileName, const AnsiString& folder) {
        Init(section, fileName, folder);
    }

    void Init(const AnsiString& section) { ini_.Init(W(section)); }
    void Init(const AnsiString& section, const AnsiString& fileName);
    void Init(const AnsiString& section, const AnsiString& fileName, const AnsiString& folder) {
        ini_.Init(W(section), W(fileName), W(folder));
    }
    // Leaves no file and no section, so a later read or write goes to win.ini until Init binds a
    // file again.
    void Clear() { ini_.Clear(); }
    static void SetPath(const AnsiString& folder);
    // The file stays bound, so one object can work through several sections in turn.
    void SetSection(const AnsiString& section) { ini_.SetSection(W(section)); }
    AnsiString GetIniFileName() const { return AnsiString(ini_.GetIniFileName()); }
    bool FileExists() const { return ini_.FileExists(); }
    bool FileReadOnly() { return ini_.FileReadOnly(); }
    bool ShowReadOnlyWarinig() { return ini_.ShowReadOnlyWarinig(); }

    DWORD GetSections(char* buffer, unsigned size) const { return ini_.GetSections(buffer, size); }
    // The section must be non-empty after Init: an empty one reaches the platform as null, which
    // lists the section names instead of the keys.
    DWORD GetKeys(char* buffer, unsigned size) const { return ini_.GetKeys(buffer, size); }
    DWORD GetSections(char16_t* buffer, unsigned size) const { return ini_.GetSections(buffer, size); }
    DWORD GetKeys(char16_t* buffer, unsigned size) const { return ini_.GetKeys(buffer, size); }
    // A missing key, an empty value or an unknown word all give def.
    bool GetBool(const AnsiString& key, bool def) const { return ini_.GetBool(W(key), def); }
    bool GetBool(const AnsiString& key, const AnsiString& t, const AnsiString& f, bool def) const {
        return ini_.GetBool(W(key), W(t), W(f), def);
    }
    int GetInt(const AnsiString& key, int def) const { return ini_.GetInt(W(key), def); }
    int64_t GetInt64(const AnsiString& key, int64_t def) const { return ini_.GetInt64(W(key), def); }
    float GetFloat(const AnsiString& key, float def) const { return ini_.GetFloat(W(key), def); }
    bool GetString(const AnsiString& key, AnsiString& value) const;
    bool GetString(const AnsiString& key, AnsiString& value, const AnsiString& def) const;
    // The key goes in narrow because the inner class has an 8-bit overload that does both
    // conversions itself; a null def counts as an empty one.
    DWORD GetString(const AnsiString& key, char* buffer, unsigned size, const char* def) const {
        return ini_.GetString(key, buffer, size, def);
    }
    AnsiString GetVclString(const AnsiString& key);
    AnsiString GetVclString(const AnsiString& key, const AnsiString& def);
    AnsiString GetAnsiString(const AnsiString& key, const char* def) const { return ini_.GetAnsiString(key, def); }
    UnicodeString GetUnicodeString(const UnicodeString& key, const char16_t* def) const {
        return ini_.GetUnicodeString(key, def);
    }
    // The escapes are applied to def as well, so it must be written in escaped form.
    AnsiString GetEscSeqString(const AnsiString& key, const AnsiString& def) const {
        return AnsiString(ini_.GetEscSeqString(W(key), W(def)));
    }
    // One enclosing pair of square brackets is removed, so a stored [a,b] answers a,b.
    AnsiString GetCommaText(const AnsiString& key, const AnsiString& def) const {
        return AnsiString(ini_.GetCommaText(W(key), W(def)));
    }
    // The text read as UTF-8, answered in the ANSI code page.
    AnsiString GetUTF8String(const AnsiString& key, const UnicodeString& def) {
        return AnsiString(ini_.GetUTF8String(W(key), def));
    }

    // A refused write raises an exception, so callers cannot rely on a false answer; the other
    // Write members end in the same inner call.
    bool WriteString(const AnsiString& key, const AnsiString& v) { return ini_.WriteString(W(key), W(v)); }
    bool WriteBool(const AnsiString& key, bool v) { return ini_.WriteBool(W(key), v); }
    bool WriteBool(const AnsiString& key, bool v, const AnsiString& t, const AnsiString& f) {
        return ini_.WriteBool(W(key), v, W(t), W(f));
    }
    bool WriteInt(const AnsiString& key, int v) { return ini_.WriteInt(W(key), v); }
    bool WriteInt64(const AnsiString& key, int64_t v) { return ini_.WriteInt64(W(key), v); }
    // Six significant digits are kept: 1234567 is stored as 1.23457e+06.
    bool WriteFloat(const AnsiString& key, float v) { return ini_.WriteFloat(W(key), v); }
    bool WriteEscSeqString(const AnsiString& key, const AnsiString& v) { return ini_.WriteEscSeqString(W(key), W(v)); }
    bool WriteCommaText(const AnsiString& key, const AnsiString& v) { return ini_.WriteCommaText(W(key), W(v)); }
    bool WriteUTF8String(const AnsiString& key, const AnsiString& v) { return ini_.WriteUTF8String(W(key), W(v)); }
    UTL::CString GetSTDString(const AnsiString& key, const char* def) const { return ini_.GetSTDString(key, def); }
    bool WriteSTDString(const AnsiString& key, const UTL::CString& v) { return ini_.WriteSTDString(W(key), v); }
    // Unlike the writers, this reports failure by answering false.
    bool DeleteKey(const AnsiString& key) { return ini_.DeleteKey(W(key)); }
    bool DeleteSection() { return ini_.DeleteSection(); }
    // To be called before writing to a file that may be read-only; 0 means ready, another value is
    // the Windows error code.
    int PrepareWrite() { return ini_.PrepareWrite(); }
    int DiscardCache() { return ini_.DiscardCache(); }
    void Flush() { ini_.Flush(); }

private:
    // The temporary made here lives until the end of the calling expression, long enough for the
    // inner call that takes it by reference.
    static UnicodeString W(const AnsiString& s) { return UnicodeString(s); }
    // Held by value: its copy operations point the copy at its own strings, so the implicit copy
    // of this class needs no code.
    CIniFileW ini_;
};

}  // namespace WIN
