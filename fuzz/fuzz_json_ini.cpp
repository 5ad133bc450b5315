// Any bytes as the JSON ini document: loaded, every file, section and key read with every typed
// read, a key written and the document saved and loaded again (the key read back when the
// document's root can hold files). A parse error raises the platform's Exception, a typed read of
// a value of another type and a write where no section can be raise Json::LogicError, as the ini
// front end promises; nothing else may raise, crash or leak.
#include <json/json.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "FuzzDriveC.h"
#include "baselib/config/Btl_ini_jsonini.h"
#include "platform/vcl/Exceptions.h"
#include "platform/vcl/StringList.h"

namespace {

template <class F>
void Typed(F read) {
    try {
        read();
    } catch (const Json::LogicError&) {
    }
}

void ReadEverything(BTL::CJsonIni& ini) {
    const Json::Value& doc = ini.GetJsonImp()->Document();
    if (!doc.isObject()) return;
    int files = 0;
    for (const std::string& file : doc.getMemberNames()) {
        if (++files > 4) break;
        ini.setFile(UnicodeString::FromUtf8(file));
        TStringList sections, keys;
        ini.ReadSections(&sections);
        for (int s = 0; s < sections.Count() && s < 8; ++s) {
            ini.setSection(sections[s]);
            ini.ReadKeys(sections[s], &keys);
            for (int k = 0; k < keys.Count() && k < 16; ++k) {
                const UnicodeString key = keys[k];
                Typed([&] { ini.ReadBool(key, false); });
                Typed([&] { ini.ReadInt(key, 0); });
                Typed([&] { ini.ReadInt64(key, 0); });
                Typed([&] { ini.ReadFloat(key, 0); });
                Typed([&] { ini.ReadString(key, u""); });
            }
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::u16string file = fuzzing::WriteOnDriveC("in.json", data, size);
    BTL::CJsonIni ini{UnicodeString(file)};
    try {
        ini.Load();
    } catch (const Exception&) {
        return 0;  // a parse error, reported with the file's name
    }
    ReadEverything(ini);
    // A root, file or section of another kind than object cannot take the write: it raises the
    // library's error and leaves the document as it was.
    const auto holds = [](const Json::Value& v) { return v.isObject() || v.isNull(); };
    const Json::Value& root = ini.GetJsonImp()->Document();
    const bool holdsFiles = holds(root) && (!root.isObject() || !root.isMember("fuzz") ||
                                            (holds(root["fuzz"]) && (!root["fuzz"].isObject() ||
                                                                     holds(root["fuzz"]["section"]))));
    ini.setFile(u"fuzz");
    ini.setSection(u"section");
    const Json::Value before = root;
    bool raised = false;
    try {
        ini.WriteString(u"key", u"value");
    } catch (const Json::LogicError&) {
        raised = true;
    }
    if (raised == holdsFiles || (raised && !(root == before))) std::abort();
    ini.Save();
    BTL::CJsonIni again{UnicodeString(file)};
    again.Load();
    again.setFile(u"fuzz");
    again.setSection(u"section");
    if (holdsFiles && again.ReadString(u"key", u"") != u"value") std::abort();
    ReadEverything(again);
    return 0;
}
