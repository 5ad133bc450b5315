// The one ini front end: it holds one back-end and turns every typed value into text and back
// in one fixed way, whatever the storage. Keys come as 8-bit texts (ANSI code page) or as texts.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "baselib/config/BTL_INI_Imp.h"
#include "baselib/values/BTL_StringPairs.h"
#include "platform/vcl/CheckedFormat.h"
#include "platform/vcl/DateTime.h"
#include "platform/vcl/StringList.h"
#include "platform/vcl/UnicodeString.h"

namespace UTL {
class CFlags;
class CIntVector;
class CInt64Vector;
class CDoubleVector;
}  // namespace UTL

namespace BTL {

class AIni {
public:
    AIni() = default;
    explicit AIni(AIniImp* imp) : imp_(imp) {}
    AIni(const AIni&) = delete;
    AIni& operator=(const AIni&) = delete;
    virtual ~AIni();
    virtual void DoLoad() {}
    virtual void DoSave() {}

    void SetImp(AIniImp* imp);
    AIniImp* GetImp() const { return imp_; }
    void Init(const UnicodeString& section, const UnicodeString& fileName, const UnicodeString& folder);
    void Load();
    void LoadAnsi();
    void Save();
    void Flush() { imp_->Flush(); }
    void Begin() { imp_->Begin(); }
    void End() { imp_->End(); }
    void OnError() { imp_->OnError(); }
    void setUserId(int64_t id) { imp_->SetUserId(id); }
    int64_t getUserId() const { return imp_->GetUserId(); }
    void setFile(const UnicodeString& name) { imp_->SetFile(name); }
    void setSection(const UnicodeString& name) { imp_->SetSection(name); }
    UnicodeString getFile() const { return imp_->GetPath() + imp_->GetFileName(); }
    UnicodeString getPath() const { return imp_->GetPath(); }
    UnicodeString getFileName() const { return imp_->GetFileName(); }
    UnicodeString getSection() const { return imp_->GetSection(); }
    bool getUseUnicode() { return imp_->GetUseUnicode(); }
    bool FileReadOnly() { return imp_->FileReadOnly(); }
    bool FileExists() { return imp_->FileExists(); }
    // Warns (warning icon, OK) when the file is read-only; answers the read-only state.
    bool ShowReadOnlyWarinig();

    bool SectionExists(const UnicodeString& section) { return imp_->SectionExists(section); }
    bool KeyExists(const UnicodeString& section, const UnicodeString& key) { return imp_->KeyExists(section, key); }
    bool KeyExists(const UnicodeString& key) { return imp_->KeyExists2(key); }
    void ReadSections(TStrings* list) { imp_->ReadSections(list); }
    void ReadKeys(TStrings* list);
    void ReadKeys(const UnicodeString& section, TStrings* list);
    void ReadValues(const UnicodeString& section, TStrings* list);
    void ReadSectionValues(const UnicodeString& section, TStrings* list);
    void ReadSectionValues(const UnicodeString& section, TStrings* keys, TStrings* values);
    // The pairs are cleared, then key i is paired with value i.
    void ReadSectionValues(const UnicodeString& section, CStringPairs& pairs);
    void Clear() { imp_->Clear(); }
    void EraseSection(const UnicodeString& section) { imp_->EraseSection(section); }
    void DeleteSection() { imp_->EraseSection(getSection()); }
    void DeleteKey(const UnicodeString& key) { imp_->DeleteKey(key); }

    void WriteMissingSectionValues(const UnicodeString& section, TStrings* lines);
    void WriteSectionValues(const UnicodeString& section, TStrings* lines);
    void SetSectionValues(const UnicodeString& section, TStrings* lines);
    void WriteSectionValues(const UnicodeString& section, const CStringPairs& pairs);
    void SetSectionValues(const UnicodeString& section, const CStringPairs& pairs);
    void WriteMissingSectionValues(const UnicodeString& section, AIni& other, const UnicodeString& otherSection);
    void WriteSectionValues(const UnicodeString& section, AIni& other, const UnicodeString& otherSection);
    void SetSectionValues(const UnicodeString& section, AIni& other, const UnicodeString& otherSection);
    void WriteMissingValues(AIni& other);
    void WriteValues(AIni& other);
    void SetValues(AIni& other);

    bool ReadBool(const char* key, bool defaultValue);
    bool ReadBool(const UnicodeString& key, bool defaultValue);
    void WriteBool(const char* key, bool value);
    void WriteBool(const UnicodeString& key, bool value);
    bool ReadBool(const char* key, const char* trueWord, const char* falseWord, bool defaultValue);
    void WriteBool(const char* key, bool value, const char* trueWord, const char* falseWord);
    char ReadChar(const char* key, char defaultValue);
    char ReadChar(const UnicodeString& key, char defaultValue);
    void WriteChar(const char* key, char value);
    void WriteChar(const UnicodeString& key, char value);
    int ReadInt(const char* key, int defaultValue);
    int ReadInt(const UnicodeString& key, int defaultValue);
    int ReadInteger(const char* key, int defaultValue) { return ReadInt(key, defaultValue); }
    int ReadNativeInt(const char* key, int defaultValue) { return ReadInt(key, defaultValue); }
    int ReadNativeInt(const UnicodeString& key, int defaultValue) { return ReadInt(key, defaultValue); }
    void WriteInt(const char* key, int value);
    void WriteInt(const UnicodeString& key, int value);
    void WriteInteger(const char* key, int value) { WriteInt(key, value); }
    void WriteNativeInt(const char* key, int value) { WriteInt(key, value); }
    void WriteNativeInt(const UnicodeString& key, int value) { WriteInt(key, value); }
    int64_t ReadInt64(const char* key, int64_t defaultValue);
    int64_t ReadInt64(const UnicodeString& key, int64_t defaultValue);
    void WriteInt64(const char* key, int64_t value);
    void WriteInt64(const UnicodeString& key, int64_t value);
    // Hexadecimal; an absent key reads as "0" and so gives 0, a text that is no number the default.
    int ReadHex(const char* key, int defaultValue);
    // Written with a point; read with a point or a comma.
    double ReadFloat(const char* key, double defaultValue);
    double ReadFloat(const UnicodeString& key, double defaultValue);
    void WriteFloat(const char* key, double value);
    void WriteFloat(const UnicodeString& key, double value);
    UnicodeString ReadString(const char* key, const char* defaultValue);
    UnicodeString ReadString(const char* key, const UnicodeString& defaultValue);
    UnicodeString ReadString(const UnicodeString& key, const UnicodeString& defaultValue);
    void WriteString(const char* key, const char* value);
    void WriteString(const char* key, const UnicodeString& value);
    void WriteString(const UnicodeString& key, const UnicodeString& value);
    // In square brackets, so that leading and trailing blanks survive.
    UnicodeString ReadStringEx(const UnicodeString& key, const UnicodeString& defaultValue);
    void WriteStringEx(const UnicodeString& key, const UnicodeString& value);
    UnicodeString ReadCommaText(const char* key, const char* defaultValue);
    UnicodeString ReadCommaText(const char* key, const UnicodeString& defaultValue);
    UnicodeString ReadCommaText(const UnicodeString& key, const UnicodeString& defaultValue);
    void WriteCommaText(const char* key, const char* value);
    void WriteCommaText(const char* key, const UnicodeString& value);
    void WriteCommaText(const UnicodeString& key, const UnicodeString& value);
    void ReadStrings(const char* key, TStrings* list);
    void ReadStrings(const UnicodeString& key, TStrings* list);
    void WriteStrings(const char* key, TStrings* list);
    void WriteStrings(const UnicodeString& key, TStrings* list);
    // Flags as their comma text of 0 and 1 in square brackets; an absent key gives no flags.
    void ReadFlags(const UnicodeString& key, UTL::CFlags& flags);
    void WriteFlags(const UnicodeString& key, const UTL::CFlags& flags);
    // Vectors as their comma texts in square brackets; doubles with a point.
    void ReadInts(const UnicodeString& key, UTL::CIntVector& values);
    void ReadInts(const UnicodeString& key, UTL::CInt64Vector& values);
    void WriteInts(const UnicodeString& key, const UTL::CIntVector& values);
    void WriteInts(const UnicodeString& key, const UTL::CInt64Vector& values);
    void ReadDoubles(const UnicodeString& key, UTL::CDoubleVector& values);
    void WriteDoubles(const UnicodeString& key, const UTL::CDoubleVector& values);
    void ReadBools(const UnicodeString& key, bool* values, int count, bool defaultValue);
    void WriteBools(const UnicodeString& key, const bool* values, int count);
    UnicodeString ReadEscSeqString(const char* key, const char* defaultValue);
    UnicodeString ReadEscSeqString(const char* key, const UnicodeString& defaultValue);
    UnicodeString ReadEscSeqString(const UnicodeString& key, const UnicodeString& defaultValue);
    void WriteEscSeqString(const char* key, const char* value);
    void WriteEscSeqString(const char* key, const UnicodeString& value);
    void WriteEscSeqString(const UnicodeString& key, const UnicodeString& value);
    UnicodeString ReadCryptString(const char* key, const char* defaultValue);
    UnicodeString ReadCryptString(const char* key, const UnicodeString& defaultValue);
    UnicodeString ReadCryptString(const UnicodeString& key, const UnicodeString& defaultValue);
    void WriteCryptString(const char* key, const char* value);
    void WriteCryptString(const char* key, const UnicodeString& value);
    void WriteCryptString(const UnicodeString& key, const UnicodeString& value);
    UnicodeString ReadUTF8String(const UnicodeString& key, const UnicodeString& defaultValue);
    void WriteUTF8String(const UnicodeString& key, const UnicodeString& value);
    std::string ReadBinaryData(const UnicodeString& key);
    int ReadBinaryData(const char* key, void* buffer, int size);
    int ReadBinaryData(const UnicodeString& key, void* buffer, int size);
    void WriteBinaryData(const UnicodeString& key, const std::string& bytes);
    void WriteBinaryData(const char* key, const void* data, int size);
    void WriteBinaryData(const UnicodeString& key, const void* data, int size);
    // Bytes below 32 as U+0001 and the byte + 33, inside square brackets.
    std::string ReadData(const UnicodeString& key, const std::string& defaultBytes);
    void WriteData(const UnicodeString& key, const std::string& bytes);
    // "yyyy-mm-dd hh:nn:ss.ccc" taken position by position; empty or absent gives 0.
    TDateTime ReadSqlDateTime(const char* key);
    // The value (escapes applied) as a printf format for the typed arguments; a value that asks
    // for more or other arguments than given is the result unformatted (with a note in the
    // diagnostic output), since the file is outside input.
    UnicodeString ReadString_V(const UnicodeString& key, const FormatArgs& args);
    template <class... A>
    UnicodeString ReadString_VA(const UnicodeString& key, const A&... args) {
        return ReadString_V(key, {FormatArg(args)...});
    }
    // The key is the id with at least nine digits ("000000005").
    UnicodeString ReadIDString(int id, const UnicodeString& defaultValue);
    UnicodeString ReadIDString_V(int id, const FormatArgs& args);
    template <class... A>
    UnicodeString ReadIDString_VA(int id, const A&... args) {
        return ReadIDString_V(id, {FormatArg(args)...});
    }

protected:
    AIniImp* imp_ = nullptr;
};

}  // namespace BTL
