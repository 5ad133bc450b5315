/*
 * Stores texts in an ini file under integer ids, with escape sequences. Each id-based read, write
 * or test first makes the key with KeyOf and then uses the string calls of AIni, so it works in
 * the current section. A text is found again only under a picture that gives the same key.
 */
#include "baselib/config/BTL_IDSIni.h"

#include "baselib/config/BTL_INI_WIN_IniFileImp.h"
#include "baselib/config/ConfigText.h"
#include "platform/vcl/AnsiString.h"

namespace BTL {

const UnicodeString& AIDSIni::DefaultKeyFormat() {
    static const UnicodeString format(u"000000000");
    return format;
}

AIDSIni::AIDSIni() : keyFormat_(DefaultKeyFormat()) {}
AIDSIni::AIDSIni(AIniImp* imp) : AIni(imp), keyFormat_(DefaultKeyFormat()) {}
// A null picture selects the default one; an empty picture is kept as given.
AIDSIni::AIDSIni(AIniImp* imp, const char* keyFormat)
    : AIni(imp), keyFormat_(keyFormat ? UnicodeString(AnsiString(keyFormat)) : DefaultKeyFormat()) {}
AIDSIni::AIDSIni(AIniImp* imp, const char16_t* keyFormat)
    : AIni(imp), keyFormat_(keyFormat ? UnicodeString(keyFormat) : DefaultKeyFormat()) {}
AIDSIni::~AIDSIni() = default;

void AIDSIni::SetDefaultKeyFormat() { keyFormat_ = DefaultKeyFormat(); }

UnicodeString AIDSIni::KeyOf(int id) const { return configtext::FormatPicture(keyFormat_, id); }

bool AIDSIni::IDKeyExists(int id) { return KeyExists(KeyOf(id)); }

void AIDSIni::WriteIDString(int id, const UnicodeString& value) { WriteEscSeqString(KeyOf(id), value); }

UnicodeString AIDSIni::GetString(int id) { return ReadEscSeqString(KeyOf(id), UnicodeString()); }

// The default goes through the escape decoding like a stored text, so it has to be passed in
// escaped form.
UnicodeString AIDSIni::GetStringDef(int id, const UnicodeString& defaultValue) {
    return ReadEscSeqString(KeyOf(id), defaultValue);
}

// The base class takes over the new back-end and deletes it in its destructor.
CIDSIniFile::CIDSIniFile() : AIDSIni(new CWIN_IniFileImp()) {}
CIDSIniFile::CIDSIniFile(const UnicodeString& fileName) : AIDSIni(new CWIN_IniFileImp(fileName)) {}
CIDSIniFile::CIDSIniFile(const UnicodeString& fileName, const UnicodeString& section, const char* keyFormat)
    : AIDSIni(new CWIN_IniFileImp(fileName), keyFormat) {
    setSection(section);
}
CIDSIniFile::CIDSIniFile(const UnicodeString& fileName, const UnicodeString& section, const char16_t* keyFormat)
    : AIDSIni(new CWIN_IniFileImp(fileName), keyFormat) {
    setSection(section);
}

}  // namespace BTL
