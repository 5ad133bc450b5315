// Language files: ID-keyed text files chosen by name and the user-interface language.
#pragma once

#include "baselib/config/BTL_IDSIni.h"

namespace BTL {

class Ci18nIniFile : public CIDSIniFile {
public:
    // name + "_" + language + ".ids", section "IDS", in the product's IDS folder; the language is
    // read from the language ini of the user's ini folder.
    Ci18nIniFile(const UnicodeString& name, const char16_t* keyFormat, const UnicodeString& languageIni);
    // Binds the section of the file in the folder; no key format means the default one.
    void Rebind(const UnicodeString& section, const UnicodeString& fileName, const char16_t* keyFormat,
                const UnicodeString& folder);
};

template <typename EIDS>
class Gi18nIniFile : public Ci18nIniFile {
public:
    explicit Gi18nIniFile(const UnicodeString& name, const char16_t* keyFormat = nullptr)
        : Ci18nIniFile(name, keyFormat, u"Language.ini") {}
    // The text of the number with the escape sequences applied; empty when it is missing.
    UnicodeString GetString(EIDS number) { return AIDSIni::GetString(static_cast<int>(number)); }
    using AIDSIni::GetString;
};

}  // namespace BTL
