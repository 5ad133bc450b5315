/*
 * Loads a JSON file of definitions into four maps from key to name. Parse does the work: it
 * empties the lists, gets the text from ReadFile, and passes each array element through ReadEntry
 * into the map that belongs to the array. GetDefList hands out a copy, so it gives empty maps
 * until Parse has succeeded and is not changed by a later Parse.
 */
#include "xml/VARN_M_DefList.h"

#include <string>

#include "platform/win/Kernel32.h"

namespace VARN_M {
namespace {

UnicodeString FromAnsi(const std::string& s) {
    return UnicodeString(AnsiString(s));
}

}  // namespace

void CDefList::Clear() {
    RcdKinds.clear();
    RcdTypes.clear();
    Characteristics.clear();
    EquipmentKinds.clear();
}

CJsonList::CJsonList(const UnicodeString& path) : path_(path) {}

CJsonList::~CJsonList() = default;

UnicodeString CJsonList::ReadFile() const {
    // Other readers may have the file open at the same time, but the call fails while someone
    // holds it open for writing; that counts as an unreadable file.
    HANDLE h = CreateFileW(path_.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) return UnicodeString();
    std::string bytes;
    char buffer[65536];
    DWORD got = 0;
    bool ok = true;
    // A successful read of 0 bytes marks the end of the file. A failed read clears ok, and what
    // was read so far is then dropped rather than parsed as a cut-off document.
    while ((ok = ::ReadFile(h, buffer, sizeof buffer, &got, nullptr) != 0) && got > 0)
        bytes.append(buffer, got);
    CloseHandle(h);
    if (!ok) return UnicodeString();
    return FromAnsi(bytes);
}

// Without a string "KEY" the pair stays empty; with a key but no string "NAME" the key is kept
// with an empty name.
std::pair<UnicodeString, UnicodeString> CJsonList::ReadEntry(const Json::Value& element) {
    std::pair<UnicodeString, UnicodeString> entry;
    if (!element.isObject()) return entry;
    const Json::Value& key = element["KEY"];
    if (key.isNull() || !key.isString()) return entry;
    entry.first = FromAnsi(key.asString());
    const Json::Value& name = element["NAME"];
    if (name.isString()) entry.second = FromAnsi(name.asString());
    return entry;
}

bool CJsonList::Parse() {
    try {
        lists_.Clear();
        const std::string bytes = AnsiString(ReadFile()).str();
        if (bytes.empty()) return true;
        Json::Value root;
        if (!reader_.parse(bytes, root, true)) return false;
        // Read through a const reference, a missing member yields a null value instead of being
        // inserted. A null has size 0, so an absent "DATA" or array simply leaves its map empty.
        const Json::Value& croot = root;
        const Json::Value& data = croot["DATA"];
        const std::pair<const char*, TDefMap*> arrays[] = {{"RCD-KIND", &lists_.RcdKinds},
                                                           {"RCD-TYPE", &lists_.RcdTypes},
                                                           {"CHARACTERISTIC", &lists_.Characteristics},
                                                           {"EQUIP-KIND", &lists_.EquipmentKinds}};
        for (const auto& [member, map] : arrays) {
            const Json::Value& array = data[member];
            for (Json::ArrayIndex i = 0; i < array.size(); ++i) {
                // If a key occurs twice in an array, the later name replaces the earlier one.
                auto entry = ReadEntry(array[i]);
                (*map)[entry.first] = entry.second;
            }
        }
        return true;
    } catch (const std::exception&) {
        // A document of another shape (a top level that is no object, a "DATA" that is no
        // object, an array that is none): the lists of this file are not usable.
        lists_.Clear();
        return false;
    }
}

}  // namespace VARN_M
