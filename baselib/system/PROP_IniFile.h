// The two file formats of the property documents, both ini files behind the header section
// "__INFO__": one section per object with one key per property (forms and components), or one
// key per object holding its one-line text in square brackets (menus, one section per level).
// Values are stored so that the ini functions read them back as written (PROP_IniValue).
#pragma once

#include "baselib/config/BTL_INI_WIN_IniFile.h"
#include "platform/vcl/UnicodeString.h"

namespace PROP {

class ADocument;
class CObject;

class AIniFileImp : public BTL::CWIN_IniFile {
public:
    AIniFileImp(ADocument* document, const UnicodeString& fileName, const UnicodeString& section);
    // Reads one key of the current section into the document.
    virtual void ReadKey(const UnicodeString& key) = 0;

    // The header keys: all five for a new file, the two change keys for an existing one.
    void WriteHeader();
    // A value as the reading rules give it back.
    void WriteValue(const UnicodeString& key, const UnicodeString& value);
    UnicodeString ReadValue(const UnicodeString& key);

    ADocument* mDocument;
};

class CSectionFormatIniFile {
public:
    class Implementation;

    CSectionFormatIniFile(ADocument* document, const UnicodeString& fileName);
    CSectionFormatIniFile(const CSectionFormatIniFile&) = delete;
    CSectionFormatIniFile& operator=(const CSectionFormatIniFile&) = delete;
    ~CSectionFormatIniFile();

    // Each object, in name order, replaces its section; other sections stay.
    void Write();
    // Every section but the header becomes an object, unless one of that name is held.
    void Read();

private:
    Implementation* imp_;
};

class CKeyFormatIniFile {
public:
    class Implementation;

    CKeyFormatIniFile(ADocument* document, const UnicodeString& fileName, const UnicodeString& section);
    CKeyFormatIniFile(const CKeyFormatIniFile&) = delete;
    CKeyFormatIniFile& operator=(const CKeyFormatIniFile&) = delete;
    ~CKeyFormatIniFile();

    // The section is replaced by the objects in insertion order.
    void Write();
    // Every key of the section becomes an object, unless one of that name is held.
    void Read();

private:
    Implementation* imp_;
};

class CSectionFormatIniFile::Implementation : public AIniFileImp {
public:
    Implementation(ADocument* document, const UnicodeString& fileName) : AIniFileImp(document, fileName, u"") {}
    void ReadKey(const UnicodeString& key) override;

    CObject* mCurrent = nullptr;
};

class CKeyFormatIniFile::Implementation : public AIniFileImp {
public:
    Implementation(ADocument* document, const UnicodeString& fileName, const UnicodeString& section)
        : AIniFileImp(document, fileName, section) {}
    void ReadKey(const UnicodeString& key) override;
};

}  // namespace PROP
