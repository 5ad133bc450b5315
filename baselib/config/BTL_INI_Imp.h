// The abstract storage behind the ini front end: sections of key/value texts, always relative to
// the current section. Six operations are pure; the others have defaults built on them, so every
// typed value is stored as text unless a back-end does it otherwise.
#pragma once

#include <cstdint>
#include <string>

#include "baselib/values/Btl_pascalobject.h"
#include "platform/vcl/StringList.h"
#include "platform/vcl/UnicodeString.h"

namespace BTL {

class AIniImp {
public:
    AIniImp() = default;
    // Runs this class's SetFile, never a derived one.
    AIniImp(const UnicodeString& fileName, int64_t userId);
    AIniImp(const AIniImp&) = delete;
    AIniImp& operator=(const AIniImp&) = delete;

    virtual ~AIniImp();
    virtual void Load() {}
    virtual void LoadAnsi() {}
    virtual void Save() {}
    virtual void Flush() {}
    virtual void Begin() {}
    virtual void End() {}
    virtual void OnError() {}
    virtual void SetUserId(int64_t id) { userId_ = id; }
    virtual void SetFile(const UnicodeString& name);
    virtual void SetSection(const UnicodeString& name) { section_ = name; }
    virtual bool GetUseUnicode() { return false; }
    virtual bool FileReadOnly() { return false; }
    virtual bool FileExists() { return true; }
    virtual bool SectionExists(const UnicodeString& section);
    virtual bool KeyExists(const UnicodeString& section, const UnicodeString& key);
    virtual bool KeyExists2(const UnicodeString& key);
    virtual void ReadSections(TStrings* list) = 0;
    virtual void ReadKeys(const UnicodeString& section, TStrings* list) = 0;
    virtual void ReadValues(const UnicodeString& section, TStrings* list);
    virtual void ReadSectionValues(const UnicodeString& section, TStrings* list);
    virtual void ReadSectionValues2(const UnicodeString& section, TStrings* keys, TStrings* values);
    virtual void WriteMissingSectionValues(const UnicodeString& section, TStrings* lines);
    virtual void WriteSectionValues(const UnicodeString& section, TStrings* lines);
    virtual void Clear();
    virtual void EraseSection(const UnicodeString& section) = 0;
    virtual void DeleteKey(const UnicodeString& key) = 0;
    virtual bool ReadBool(const UnicodeString& key, bool defaultValue);
    virtual char ReadChar(const UnicodeString& key, char defaultValue);
    virtual char16_t ReadWChar(const UnicodeString& key, char16_t defaultValue);
    virtual int ReadInteger(const UnicodeString& key, int defaultValue);
    virtual int64_t ReadInt64(const UnicodeString& key, int64_t defaultValue);
    virtual double ReadFloat(const UnicodeString& key, double defaultValue);
    virtual UnicodeString ReadString(const UnicodeString& key, const UnicodeString& defaultValue) = 0;
    virtual void WriteBool(const UnicodeString& key, bool value);
    virtual void WriteChar(const UnicodeString& key, char value);
    virtual void WriteWChar(const UnicodeString& key, char16_t value);
    virtual void WriteInteger(const UnicodeString& key, int value);
    virtual void WriteInt64(const UnicodeString& key, int64_t value);
    virtual void WriteFloat(const UnicodeString& key, double value);
    virtual void WriteString(const UnicodeString& key, const UnicodeString& value) = 0;
    virtual UnicodeString ReadUTF8String(const UnicodeString& key, const UnicodeString& defaultValue);
    virtual void WriteUTF8String(const UnicodeString& key, const UnicodeString& value);

    // Bytes as two lower-case hexadecimal digits each.
    std::string ReadBinaryData(const UnicodeString& key);
    // Decodes up to size bytes into the buffer; answers the stored byte count.
    int ReadBinaryData(const UnicodeString& key, void* buffer, int size);
    void WriteBinaryData(const UnicodeString& key, const void* data, int size);

    int64_t GetUserId() const { return userId_; }
    UnicodeString GetFile() const { return file_; }
    UnicodeString GetPath() const { return path_; }
    UnicodeString GetFileName() const { return fileName_; }
    UnicodeString GetSection() const { return section_; }

private:
    int64_t userId_ = 0;
    UnicodeString file_;
    UnicodeString path_;
    UnicodeString fileName_;
    UnicodeString section_;
};

// Switches a back-end to a section for its lifetime and back afterwards.
class CIniImpSection {
public:
    CIniImpSection(AIniImp* imp, const UnicodeString& section);
    ~CIniImpSection();
    CIniImpSection(const CIniImpSection&) = delete;
    CIniImpSection& operator=(const CIniImpSection&) = delete;

private:
    AIniImp* imp_;
    UnicodeString saved_;
};

}  // namespace BTL
