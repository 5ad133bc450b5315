// The definition lists of Def.json: RCD kinds, RCD types, characteristics and equipment kinds,
// each a map from key to name.
#pragma once

#include <json/json.h>

#include <map>

#include "platform/vcl/AnsiString.h"
#include "platform/vcl/UnicodeString.h"

namespace VARN_M {

using TDefMap = std::map<UnicodeString, UnicodeString>;

class CDefList {
public:
    TDefMap RcdKinds;
    TDefMap RcdTypes;
    TDefMap Characteristics;
    TDefMap EquipmentKinds;

    void Clear();
};

class CJsonList {
public:
    explicit CJsonList(const UnicodeString& path);
    ~CJsonList();
    CJsonList(const CJsonList&) = delete;
    CJsonList& operator=(const CJsonList&) = delete;

    // False on a JSON syntax error or a document of another shape; true otherwise, also for a
    // missing or empty file (then the maps are empty).
    bool Parse();
    CDefList GetDefList() const { return lists_; }

private:
    // The file's bytes as text of the ANSI code page; empty when it cannot be read.
    UnicodeString ReadFile() const;
    static std::pair<UnicodeString, UnicodeString> ReadEntry(const Json::Value& element);

    Json::Reader reader_;
    UnicodeString path_;
    CDefList lists_;
};

}  // namespace VARN_M
