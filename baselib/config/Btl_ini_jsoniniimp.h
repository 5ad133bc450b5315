// The ini back-end that keeps any number of ini files, with their sections and typed keys, in
// one JSON document stored in one JSON file: root object, one member per ini file, one per
// section, one per key (boolean, integer, real or string).
#pragma once

#include <json/json.h>

#include <string>

#include "baselib/config/BTL_INI_Imp.h"

namespace BTL {

class CJsonIniImp : public AIniImp {
public:
    explicit CJsonIniImp(const UnicodeString& jsonFileName);
    ~CJsonIniImp() override;

    // Reads the JSON file (nothing when it does not exist); raises on a parse error. Bindings
    // are made again from the current names.
    void Load() override;
    // Writes the whole document to a new file beside the old one and renames it over it, so a
    // failure midway leaves the old file as it was.
    void Save() override;
    void SetFile(const UnicodeString& name) override;
    void SetSection(const UnicodeString& name) override;
    bool GetUseUnicode() override { return true; }
    bool FileExists() override;
    bool SectionExists(const UnicodeString& section) override;
    bool KeyExists(const UnicodeString& section, const UnicodeString& key) override;
    bool KeyExists2(const UnicodeString& key) override;
    void ReadSections(TStrings* list) override;
    void ReadKeys(const UnicodeString& section, TStrings* list) override;
    void Clear() override;
    void EraseSection(const UnicodeString& section) override;
    void DeleteKey(const UnicodeString& key) override;
    bool ReadBool(const UnicodeString& key, bool defaultValue) override;
    int ReadInteger(const UnicodeString& key, int defaultValue) override;
    int64_t ReadInt64(const UnicodeString& key, int64_t defaultValue) override;
    double ReadFloat(const UnicodeString& key, double defaultValue) override;
    UnicodeString ReadString(const UnicodeString& key, const UnicodeString& defaultValue) override;
    // Without a section binding nothing is written; a section (or file, or document) that is no
    // JSON object raises Json::LogicError and leaves the document as it was.
    void WriteBool(const UnicodeString& key, bool value) override;
    void WriteInteger(const UnicodeString& key, int value) override;
    void WriteInt64(const UnicodeString& key, int64_t value) override;
    void WriteFloat(const UnicodeString& key, double value) override;
    void WriteString(const UnicodeString& key, const UnicodeString& value) override;
    UnicodeString ReadUTF8String(const UnicodeString& key, const UnicodeString& defaultValue) override {
        return ReadString(key, defaultValue);
    }
    void WriteUTF8String(const UnicodeString& key, const UnicodeString& value) override { WriteString(key, value); }

    bool DocumentExists() const { return !doc_.isNull(); }
    UnicodeString GetJsonFileName() const { return jsonFile_; }
    const Json::Value& Document() const { return doc_; }

private:
    // The bound file and section, found again by name at every use, so that no binding can
    // outlive what it names.
    Json::Value* BoundFile();
    Json::Value* BoundSection();
    // The bound section for a write, or null without a binding; raises the library's
    // Json::LogicError where a write cannot go, as selecting a member of a value that is no
    // object does.
    Json::Value* SectionToWrite();
    const Json::Value* Found(const Json::Value* parent, const std::string& name) const;
    void BindFile();
    void BindSection();

    UnicodeString jsonFile_;
    Json::Value doc_;
    bool fileBound_ = false;
    std::string fileKey_;
    bool sectionBound_ = false;
    std::string sectionKey_;
};

}  // namespace BTL
