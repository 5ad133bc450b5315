// The two file formats of the property documents, both ini files behind the header section
// "__INFO__": one section per object with one key per property (forms and components), or one
// key per object holding its one-line text in square brackets (menus, one section per level).
// Values are stored so that the ini functions read them back as written (PROP_IniValue); a file
// that needs character references for that says so in its header, and only such a file is read
// with them resolved.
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

    // The header keys: all five for a new file, the two change keys for an existing one. When a
    // value of this write can only be kept by character references, the file is marked as one
    // that holds them (its values that a reference reading would change are stored anew first).
    void WriteHeader(bool valuesNeedReferences);
    // Whether the file is marked as holding character references; read before its values.
    void ReadMark();
    // A value as the reading rules give it back.
    void WriteValue(const UnicodeString& key, const UnicodeString& value);
    UnicodeString ReadValue(const UnicodeString& key);
    // A key-per-object text: references only in a file that holds them.
    UnicodeString StoredText(const UnicodeString& text);
    UnicodeString ReadText(const UnicodeString& stored) const;

    ADocument* mDocument;
    // The file holds character references.
    bool mReferences = false;

private:
    bool FileIsMarked();
    void StoreForReferences();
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
