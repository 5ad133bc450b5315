// The platform's ini-file classes. TIniFile goes to the file through the private-profile
// functions at every call; TMemIniFile reads the file once into the same ini engine and writes
// it back on UpdateFile.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/vcl/Exceptions.h"
#include "platform/vcl/Object.h"
#include "platform/vcl/UnicodeString.h"
#include "platform/win/Profile.h"

ZENTA_DECLARE_EXCEPTION(EIniFileException, Exception);

class TStrings;

class TCustomIniFile : public TObject {
public:
    explicit TCustomIniFile(const UnicodeString& fileName) : FileName(fileName) {}
    ~TCustomIniFile() override = default;

    const UnicodeString FileName;

    virtual bool SectionExists(const UnicodeString& section);
    virtual bool ValueExists(const UnicodeString& section, const UnicodeString& ident);
    virtual UnicodeString ReadString(const UnicodeString& section, const UnicodeString& ident,
                                     const UnicodeString& defaultValue) = 0;
    virtual void WriteString(const UnicodeString& section, const UnicodeString& ident, const UnicodeString& value) = 0;
    // A value "0x..." is read as hexadecimal; text that is no integer gives the default.
    virtual int ReadInteger(const UnicodeString& section, const UnicodeString& ident, int defaultValue);
    virtual void WriteInteger(const UnicodeString& section, const UnicodeString& ident, int value);
    // Any integer but 0 is true; written as "1" and "0".
    virtual bool ReadBool(const UnicodeString& section, const UnicodeString& ident, bool defaultValue);
    virtual void WriteBool(const UnicodeString& section, const UnicodeString& ident, bool value);
    // With the current decimal separator; a text that is no number gives the default.
    virtual double ReadFloat(const UnicodeString& section, const UnicodeString& ident, double defaultValue);
    virtual void WriteFloat(const UnicodeString& section, const UnicodeString& ident, double value);

    // The lists are cleared first, then filled in file order.
    virtual void ReadSection(const UnicodeString& section, TStrings* strings);
    virtual void ReadSections(TStrings* strings);
    // "key=value" lines.
    virtual void ReadSectionValues(const UnicodeString& section, TStrings* strings);

    // Names in file order.
    virtual std::vector<UnicodeString> SectionNames() = 0;
    virtual std::vector<UnicodeString> KeyNames(const UnicodeString& section) = 0;
    virtual void EraseSection(const UnicodeString& section) = 0;
    virtual void DeleteKey(const UnicodeString& section, const UnicodeString& ident) = 0;
    virtual void UpdateFile() = 0;
};

class TIniFile : public TCustomIniFile {
public:
    explicit TIniFile(const UnicodeString& fileName) : TCustomIniFile(fileName) {}

    UnicodeString ReadString(const UnicodeString& section, const UnicodeString& ident,
                             const UnicodeString& defaultValue) override;
    // Raises EIniFileException when the file cannot be written, or could not give the write back.
    void WriteString(const UnicodeString& section, const UnicodeString& ident, const UnicodeString& value) override;
    std::vector<UnicodeString> SectionNames() override;
    std::vector<UnicodeString> KeyNames(const UnicodeString& section) override;
    void EraseSection(const UnicodeString& section) override;
    void DeleteKey(const UnicodeString& section, const UnicodeString& ident) override;
    // Every write reaches the file at once: nothing to do.
    void UpdateFile() override {}

    // Between BeginUpdate and the matching EndUpdate (they nest) the writes are kept and reach
    // the file together at the last EndUpdate, applied to the file as it is then, key by key, and
    // only when they change its text; reads in between see them. EndUpdate raises
    // EIniFileException when the file cannot be written; AbandonUpdate drops what was kept.
    void BeginUpdate();
    void EndUpdate();
    void AbandonUpdate();
    bool InUpdate() const { return updates_ > 0; }

private:
    struct Change {
        enum Kind { Write, Delete, Erase } kind;
        std::u16string section, ident, value;
    };
    void Keep(Change change);
    // False where the file could not give the write back (Document::Write).
    static bool Apply(profile::Document& doc, const Change& change);

    int updates_ = 0;
    std::vector<Change> changes_;
    profile::Document view_;  // the file at BeginUpdate with the changes since
};

class TMemIniFile : public TCustomIniFile {
public:
    // Reads the file; a missing one is empty. Raises EIniFileException for a file that is there
    // but cannot be read (another open denies reading it, it may not be read).
    explicit TMemIniFile(const UnicodeString& fileName);

    UnicodeString ReadString(const UnicodeString& section, const UnicodeString& ident,
                             const UnicodeString& defaultValue) override;
    // Raises EIniFileException for a write the file could not give back (Document::Write).
    void WriteString(const UnicodeString& section, const UnicodeString& ident, const UnicodeString& value) override;
    std::vector<UnicodeString> SectionNames() override;
    std::vector<UnicodeString> KeyNames(const UnicodeString& section) override;
    void EraseSection(const UnicodeString& section) override;
    void DeleteKey(const UnicodeString& section, const UnicodeString& ident) override;
    // Writes the whole content back; raises EIniFileException when that fails.
    void UpdateFile() override;
    bool SectionExists(const UnicodeString& section) override { return doc_.HasSection(section.view()); }
    void Clear() { doc_.Clear(); }

private:
    profile::Document doc_;
};
