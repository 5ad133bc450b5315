// The earlier wide ini-file class: a non-empty file name always gets the class's default folder
// in front, buffer reads answer whether anything was delivered, and there are no 64-bit values.
#pragma once

#include "baselib/config/Win_inifilew.h"
#include "baselib/strings/UTL_STR_String.h"

namespace WIN {

// Forwards wide calls to an inner CIniFileW and reduces the character counts of its buffer reads
// to a yes or no. The 8-bit buffer reads take their section and file name from the same inner
// object but call the platform themselves. Binding comes first, through a constructor or Init;
// SetSection then moves to another section of the same file. SetPath sets a folder shared by all
// objects of this class and separate from that of CIniFileW.
class CIniFileOld {
public:
    CIniFileOld() = default;
    // Bypasses the default folder: the file name is used exactly as given, and it stands before
    // the section. The number has no effect.
    CIniFileOld(int i, const UnicodeString& fileName, const UnicodeString& section) : ini_(i, fileName, section) {}
    explicit CIniFileOld(const UnicodeString& section) { Init(section); }
    // Goes through this class's Init and not the matching inner constructor, which would apply the
    // folder of CIniFileW.
    CIniFileOld(const UnicodeString& section, const UnicodeString& fileName) { Init(section, fileName); }
    CIniFileOld(const UnicodeString& section, const UnicodeString& fileName, const UnicodeString& folder) {
        Init(section, fileName, folder);
    }

    void Init(const UnicodeString& section) { ini_.Init(section); }
    void Init(const UnicodeString& section, const UnicodeString& fileName);
    void Init(const UnicodeString& section, const UnicodeString& fileName, const UnicodeString& folder) {
        ini_.Init(section, fileName, folder);
    }
    void Clear() { ini_.Clear(); }
    // Affects later two-argument Init calls only; objects already bound keep their file name.
    static void SetPath(const UnicodeString& folder);
    void SetSection(const UnicodeString& section) { ini_.SetSection(section); }
    UnicodeString GetIniFileName() const { return ini_.GetIniFileName(); }
    bool FileExists() const { return ini_.FileExists(); }
    bool FileReadOnly() { return ini_.FileReadOnly(); }
    bool ShowReadOnlyWarinig() { return ini_.ShowReadOnlyWarinig(); }

    // False means an empty list or no file to read; the length of the list is not passed on.
    bool GetSections(char16_t* buffer, unsigned size) const { return ini_.GetSections(buffer, size) > 0; }
    bool GetKeys(char16_t* buffer, unsigned size) const { return ini_.GetKeys(buffer, size) > 0; }
    // Straight into the caller's 8-bit buffer; an empty section is passed as an empty name.
    bool GetSections(char* buffer, unsigned size) const;
    bool GetKeys(char* buffer, unsigned size) const;
    // True also when a non-empty def was delivered, so the answer does not prove that the key
    // exists.
    bool GetString(const UnicodeString& key, char16_t* buffer, unsigned size, const char16_t* def) const {
        return ini_.GetString(key, buffer, size, def) > 0;
    }
    bool GetString(const AnsiString& key, char* buffer, unsigned size, const char* def) const;

    bool GetBool(const UnicodeString& key, bool def) const { return ini_.GetBool(key, def); }
    // The words are compared without regard to case, and a value matching neither gives def.
    bool GetBool(const UnicodeString& key, const UnicodeString& t, const UnicodeString& f, bool def) const {
        return ini_.GetBool(key, t, f, def);
    }
    int GetInt(const UnicodeString& key, int def) const { return ini_.GetInt(key, def); }
    float GetFloat(const UnicodeString& key, float def) const { return ini_.GetFloat(key, def); }
    // False for a missing key and for an empty value alike; value is then set to the empty string.
    bool GetString(const UnicodeString& key, UnicodeString& value) const { return ini_.GetString(key, value); }
    bool GetString(const UnicodeString& key, UnicodeString& value, const UnicodeString& def) const {
        return ini_.GetString(key, value, def);
    }
    UnicodeString GetVclString(const UnicodeString& key) { return ini_.GetVclString(key); }
    UnicodeString GetVclString(const UnicodeString& key, const UnicodeString& def) { return ini_.GetVclString(key, def); }
    UnicodeString GetUnicodeString(const UnicodeString& key, const char16_t* def) const {
        return ini_.GetUnicodeString(key, def);
    }
    // The default passes through the escape step too, so a backslash in it is not taken literally.
    UnicodeString GetEscSeqString(const UnicodeString& key, const UnicodeString& def) const {
        return ini_.GetEscSeqString(key, def);
    }
    // Brackets around the whole text are dropped, for the default as for a stored value.
    UnicodeString GetCommaText(const UnicodeString& key, const UnicodeString& def) const {
        return ini_.GetCommaText(key, def);
    }
    UnicodeString GetUTF8String(const UnicodeString& key, const UnicodeString& def) { return ini_.GetUTF8String(key, def); }

    bool WriteString(const UnicodeString& key, const UnicodeString& v) { return ini_.WriteString(key, v); }
    // Writes the fixed words TRUE or FALSE. A value meant for the reader with its own two words
    // has to be written with WriteString.
    bool WriteBool(const UnicodeString& key, bool v) { return ini_.WriteBool(key, v); }
    bool WriteInt(const UnicodeString& key, int v) { return ini_.WriteInt(key, v); }
    bool WriteFloat(const UnicodeString& key, float v) { return ini_.WriteFloat(key, v); }
    bool WriteEscSeqString(const UnicodeString& key, const UnicodeString& v) { return ini_.WriteEscSeqString(key, v); }
    bool WriteCommaText(const UnicodeString& key, const UnicodeString& v) { return ini_.WriteCommaText(key, v); }
    // The key is converted along with the text, so read the value back with GetUTF8String, which
    // converts the key the same way.
    bool WriteUTF8String(const UnicodeString& key, const UnicodeString& v) { return ini_.WriteUTF8String(key, v); }
    UTL::CString GetSTDString(const AnsiString& key, const char* def) const { return ini_.GetSTDString(key, def); }
    bool WriteSTDString(const UnicodeString& key, const UTL::CString& v) { return ini_.WriteSTDString(key, v); }
    // Failure is answered as false here, while the writers above raise an exception.
    bool DeleteKey(const UnicodeString& key) { return ini_.DeleteKey(key); }
    bool DeleteSection() { return ini_.DeleteSection(); }
    int PrepareWrite() { return ini_.PrepareWrite(); }
    int DiscardCache() { return ini_.DiscardCache(); }
    // Acts on a bound file only; without one it does nothing.
    void Flush() { ini_.Flush(); }

private:
    // Implicit copies are sound because this member rebinds its internal pointers when copied.
    CIniFileW ini_;
};

}  // namespace WIN
