/*
 * Reads and writes ini values on two backings, with the typed reads and writes and the list
 * filling built once on the string and name methods that each class supplies. TIniFile calls the
 * private-profile functions directly, except in an update: then Keep applies each change to view_,
 * which answers the reads, and queues it for the last EndUpdate to replay on the file. TMemIniFile
 * loads doc_ in its constructor, works on that alone and writes it out in UpdateFile.
 */
#include "platform/vcl/IniFiles.h"

#include <algorithm>

#include "platform/ui/PlatformTexts.h"
#include "platform/vcl/StringList.h"
#include "platform/vcl/SysUtils.h"
#include "platform/win/FileLock.h"
#include "platform/win/Kernel32.h"

namespace {

std::vector<UnicodeString> Names(const std::vector<std::u16string>& names) {
    return std::vector<UnicodeString>(names.begin(), names.end());
}

// Reads a list through the private-profile functions, growing the buffer until it fits.
std::vector<UnicodeString> ReadList(LPCWSTR section, const UnicodeString& fileName) {
    std::u16string buf(profile::kMaxRead + 1, u'\0');
    // A null key asks for the key names of the section, and a null section for the section names.
    // The names come back one after another, each ended by a zero.
    DWORD n = GetPrivateProfileStringW(section, nullptr, nullptr, buf.data(), static_cast<DWORD>(buf.size()),
                                       fileName.c_str());
    std::vector<UnicodeString> out;
    size_t pos = 0;
    // For "A", zero, "BC", zero, the names start at 0 and 2; pos then reaches 5, the end of the
    // list.
    while (pos < n && buf[pos] != 0) {
        size_t end = buf.find(u'\0', pos);
        out.emplace_back(std::u16string_view(buf).substr(pos, end - pos));
        pos = end + 1;
    }
    return out;
}

}  // namespace

// Here a section without keys does not count as existing; TMemIniFile overrides this and asks its
// document.
bool TCustomIniFile::SectionExists(const UnicodeString& section) { return !KeyNames(section).empty(); }

bool TCustomIniFile::ValueExists(const UnicodeString& section, const UnicodeString& ident) {
    // Looking through the names finds a key with an empty value too, which a ReadString with an
    // empty default could not tell from a missing one.
    for (const auto& k : KeyNames(section))
        if (k.CompareIC(ident) == 0) return true;
    return false;
}

namespace {

void Fill(TStrings* strings, const std::vector<UnicodeString>& names) {
    // The names are collected before this call, so a read that throws leaves the caller's list as
    // it was. EndUpdate has to run on the throwing path as well, or the list would stay in its
    // update.
    strings->BeginUpdate();
    try {
        strings->Clear();
        for (const auto& n : names) strings->Add(n);
    } catch (...) {
        strings->EndUpdate();
        throw;
    }
    strings->EndUpdate();
}

}  // namespace

void TCustomIniFile::ReadSection(const UnicodeString& section, TStrings* strings) { Fill(strings, KeyNames(section)); }

void TCustomIniFile::ReadSections(TStrings* strings) { Fill(strings, SectionNames()); }

void TCustomIniFile::ReadSectionValues(const UnicodeString& section, TStrings* strings) {
    std::vector<UnicodeString> lines;
    // One ReadString per key, which for a TIniFile outside an update means a profile call for each
    // line.
    for (const auto& k : KeyNames(section)) lines.push_back(k + u"=" + ReadString(section, k, UnicodeString()));
    Fill(strings, lines);
}

int TCustomIniFile::ReadInteger(const UnicodeString& section, const UnicodeString& ident, int defaultValue) {
    UnicodeString s = ReadString(section, ident, UnicodeString());
    // "0x1F" becomes "$1F" and reads as 31; string positions count from 1. A bare "0x" is too
    // short to be rewritten.
    if (s.Length() > 2 && s[1] == u'0' && (s[2] == u'x' || s[2] == u'X')) s = u"$" + s.SubString(3, s.Length());
    return StrToIntDef(s, defaultValue);
}

void TCustomIniFile::WriteInteger(const UnicodeString& section, const UnicodeString& ident, int value) {
    WriteString(section, ident, IntToStr(value));
}

bool TCustomIniFile::ReadBool(const UnicodeString& section, const UnicodeString& ident, bool defaultValue) {
    // The default travels as 1 or 0, so text that is no integer, such as "yes", gives the default
    // and not false.
    return ReadInteger(section, ident, defaultValue ? 1 : 0) != 0;
}

void TCustomIniFile::WriteBool(const UnicodeString& section, const UnicodeString& ident, bool value) {
    WriteString(section, ident, value ? u"1" : u"0");
}

double TCustomIniFile::ReadFloat(const UnicodeString& section, const UnicodeString& ident, double defaultValue) {
    UnicodeString s = ReadString(section, ident, UnicodeString());
    double v;
    // v has no value until TryStrToFloat succeeds, so it is used on that branch alone.
    return (!s.IsEmpty() && TryStrToFloat(s, v)) ? v : defaultValue;
}

void TCustomIniFile::WriteFloat(const UnicodeString& section, const UnicodeString& ident, double value) {
    WriteString(section, ident, FloatToStr(value));
}

void TIniFile::BeginUpdate() {
    // An inner BeginUpdate only counts; loading again would lose the kept changes from view_.
    if (updates_++ > 0) return;
    changes_.clear();
    view_.Load(FileName.str());
}

void TIniFile::EndUpdate() {
    if (updates_ == 0 || --updates_ > 0) return;
    // The queue is emptied and the count is already 0 before the file is touched, so a failed
    // write leaves no update open and no changes to be repeated by the next one.
    std::vector<Change> changes = std::move(changes_);
    changes_.clear();
    if (changes.empty()) return;
    bool written = profile::ChangeFile(FileName.str(), [&](profile::Document& doc, bool existed) {
        const std::u16string before = doc.Text();
        for (const Change& c : changes) Apply(doc, c);
        // Tells ChangeFile whether there is something to write: a changed text for an existing
        // file, or any text at all for a new one, so deletions alone do not create a file.
        return existed ? doc.Text() != before : !doc.Text().empty();
    });
    if (!written) throw EIniFileException(ui::Text(ui::PlatformText::CannotWriteIniFile) + FileName);
}

void TIniFile::AbandonUpdate() {
    // Closes all nested levels at once; an EndUpdate still to come from an outer level then finds
    // 0 and does nothing.
    updates_ = 0;
    changes_.clear();
}

bool TIniFile::Apply(profile::Document& doc, const Change& c) {
    switch (c.kind) {
        // Write is the one kind that can be refused; deleting and erasing count as done whatever
        // the document held.
        case Change::Write: return doc.Write(c.section, c.ident, c.value);
        case Change::Delete: doc.DeleteKey(c.section, c.ident); break;
        case Change::Erase: doc.EraseSection(c.section); break;
    }
    return true;
}

void TIniFile::Keep(Change change) {
    // Refused at once, as the write without an update is: the file could not give it back.
    if (!Apply(view_, change)) throw EIniFileException(ui::Text(ui::PlatformText::CannotWriteIniFile) + FileName);
    // Queued after view_ has accepted it, so a refused write never reaches the file. Moving it
    // earlier would hand Apply emptied strings.
    changes_.push_back(std::move(change));
}

UnicodeString TIniFile::ReadString(const UnicodeString& section, const UnicodeString& ident,
                                   const UnicodeString& defaultValue) {
    if (updates_ > 0) {
        std::u16string v;
        // view_ holds the kept changes, which the file does not have yet.
        return view_.Read(section.view(), ident.view(), v) ? UnicodeString(v) : defaultValue;
    }
    std::u16string buf(profile::kMaxRead + 1, u'\0');
    DWORD n = GetPrivateProfileStringW(section.c_str(), ident.c_str(), defaultValue.c_str(), buf.data(),
                                       static_cast<DWORD>(buf.size()), FileName.c_str());
    return UnicodeString(buf.c_str(), static_cast<int>(n));
}

void TIniFile::WriteString(const UnicodeString& section, const UnicodeString& ident, const UnicodeString& value) {
    if (updates_ > 0) return Keep({Change::Write, section.str(), ident.str(), value.str()});
    if (!WritePrivateProfileStringW(section.c_str(), ident.c_str(), value.c_str(), FileName.c_str()))
        throw EIniFileException(ui::Text(ui::PlatformText::CannotWriteIniFile) + FileName);
}

std::vector<UnicodeString> TIniFile::SectionNames() {
    return updates_ > 0 ? Names(view_.Sections()) : ReadList(nullptr, FileName);
}

std::vector<UnicodeString> TIniFile::KeyNames(const UnicodeString& section) {
    return updates_ > 0 ? Names(view_.Keys(section.view())) : ReadList(section.c_str(), FileName);
}

void TIniFile::EraseSection(const UnicodeString& section) {
    if (updates_ > 0) return Keep({Change::Erase, section.str(), {}, {}});
    // A null key makes the function remove the whole section.
    if (!WritePrivateProfileStringW(section.c_str(), nullptr, nullptr, FileName.c_str()))
        throw EIniFileException(ui::Text(ui::PlatformText::CannotWriteIniFile) + FileName);
}

void TIniFile::DeleteKey(const UnicodeString& section, const UnicodeString& ident) {
    if (updates_ > 0) return Keep({Change::Delete, section.str(), ident.str(), {}});
    // A null value makes the function remove the key; an empty string would store an empty value
    // instead.
    WritePrivateProfileStringW(section.c_str(), ident.c_str(), nullptr, FileName.c_str());
}

TMemIniFile::TMemIniFile(const UnicodeString& fileName) : TCustomIniFile(fileName) {
    // An empty name starts an empty document without trying to load. After a failed Load, no other
    // call may come before GetLastError, as it could replace the error code.
    if (fileName.IsEmpty() || doc_.Load(fileName.str())) return;
    // A file that is there but may not be read now (another open denies it) would come back
    // empty, and UpdateFile would then put that in place of what it holds.
    DWORD error = GetLastError();
    if (error != ERROR_FILE_NOT_FOUND && error != ERROR_PATH_NOT_FOUND)
        throw EIniFileException(u"Unable to read " + FileName);
}

UnicodeString TMemIniFile::ReadString(const UnicodeString& section, const UnicodeString& ident,
                                      const UnicodeString& defaultValue) {
    std::u16string v;
    return doc_.Read(section.view(), ident.view(), v) ? UnicodeString(v) : defaultValue;
}

void TMemIniFile::WriteString(const UnicodeString& section, const UnicodeString& ident, const UnicodeString& value) {
    // This changes doc_ alone; the file keeps its old content until UpdateFile.
    if (!doc_.Write(section.view(), ident.view(), value.view()))
        throw EIniFileException(ui::Text(ui::PlatformText::CannotWriteIniFile) + FileName);
}

std::vector<UnicodeString> TMemIniFile::SectionNames() { return Names(doc_.Sections()); }

std::vector<UnicodeString> TMemIniFile::KeyNames(const UnicodeString& section) { return Names(doc_.Keys(section.view())); }

void TMemIniFile::EraseSection(const UnicodeString& section) { doc_.EraseSection(section.view()); }

void TMemIniFile::DeleteKey(const UnicodeString& section, const UnicodeString& ident) {
    doc_.DeleteKey(section.view(), ident.view());
}

void TMemIniFile::UpdateFile() {
    // In the file's turn, so that it does not land in the middle of another writer's change.
    win::FileLock turn(profile::HostPath(FileName.view()), win::FileLock::kExclusive);
    // Without the lock Save is not tried, and the lock is held until the function returns. The
    // whole document is written, so what others put in the file since the constructor read it is
    // replaced.
    if (turn.Error() != ERROR_SUCCESS || !doc_.Save(FileName.str()))
        throw EIniFileException(ui::Text(ui::PlatformText::CannotWriteIniFile) + FileName);
}
