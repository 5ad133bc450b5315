// Any bytes as an ini stream, loaded as UTF-8 and as 8-bit text with its callbacks watching,
// every section and key read, then saved, loaded again and read once more.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "baselib/config/BTL_IniStream.h"
#include "platform/vcl/StringList.h"

namespace {

void Fill(TStream& s, const uint8_t* data, size_t size) {
    s.Size(0);
    s.Position(0);
    if (size) s.WriteBuffer(data, static_cast<int64_t>(size));
    s.Position(0);
}

// Every section with its keys and values, as one text.
std::u16string Everything(BTL::CIniStream& ini) {
    std::u16string all;
    TStringList sections, keys;
    ini.ReadSections(&sections);
    for (int s = 0; s < sections.Count(); ++s) {
        all += u"[" + sections[s].str() + u"]";
        ini.ReadKeys(sections[s], &keys);
        ini.setSection(sections[s]);
        for (int k = 0; k < keys.Count(); ++k) all += keys[k].str() + u"=" + ini.ReadString(keys[k], u"").str() + u";";
    }
    return all;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    for (bool utf8 : {true, false}) {
        TMemoryStream m;
        Fill(m, data, size);
        BTL::CIniStream ini(&m, false);
        size_t seen = 0;
        ini.setOnLoadSection([&](const AnsiString& section, int) { seen += static_cast<size_t>(section.Length()); });
        ini.setOnLoadKey([&](const AnsiString& k, const AnsiString& v, int) { seen += static_cast<size_t>(k.Length() + v.Length()); });
        if (utf8) {
            ini.Load();
        } else {
            ini.LoadAnsi();
        }
        if (seen > size) std::abort();
        Everything(ini);
        TMemoryStream saved;
        ini.SaveToStream(&saved);
        saved.Position(0);
        BTL::CIniStream again(&saved, false);
        again.LoadFromStream(&saved);
        Everything(again);
    }
    return 0;
}
