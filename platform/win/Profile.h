// The Win32 private-profile functions (ini files) and the profile functions on the user's
// win.ini, over one ini engine that TIniFile and TMemIniFile share.
//
// The rules, as the platform keeps them:
// - Section and key names compare without regard to case; names and values are trimmed of
//   blanks and tabs; one pair of enclosing double or single quotes is removed from a value read.
// - A line whose text (blanks aside) begins with "[" and ends with "]" is a section header, the
//   name being what lies between the first "[" and the last "]"; a line beginning with ";" is a
//   comment; any other line holding "=" is a key, named by the text before its first "=".
// - A missing file reads as empty (reads give their defaults, lists are empty); a missing section
//   or key gives the default, whose trailing blanks are removed. A file that another open does not
//   let read reads the same way, with ERROR_SHARING_VIOLATION as last error.
// - The lists of section and key names leave empty names out: an empty name would end the list.
// - A new section is appended at the end of the file, a new key after the last line of its
//   section, an existing key is replaced in place; comments (";") and other lines stay as they are.
// - A write that the file could not give back as written is refused with ERROR_INVALID_PARAMETER
//   and writes nothing: a line break in a name or value, "=" in a key, a key that would read as a
//   comment (";...") or, with its value, as a section header ("[k" with a value ending in "]").
// - A null key deletes the section, a null value deletes the key; section, key and value all null
//   flushes (nothing to do: writes reach the file at once).
// - A line without "=" in a section is no key: it is not listed and reads give the default.
// - Reads keep the parsed file and parse it again only when its size, time or identity changed.
// - Writers of one file take turns, in this process and in others (FileLock.h): each change is
//   made to the file as it is then.
// - A new file is written in the ANSI code page. A file that starts with a UTF-16 byte-order mark
//   (FF FE or FE FF) is read as UTF-16 of that byte order, and so is one without a mark whose first
//   character is plainly UTF-16 (an ASCII character beside a zero byte); each is written back as it
//   was read, with or without its mark. Lines end in CR LF when written.
// - A read delivers at most 65534 characters, whatever the buffer size. A value that does not fit
//   the buffer is cut and ended with a zero (the count is size - 1); a list that does not fit ends
//   with two zeros (the count is size - 2).
// - A file name without a folder lies in the Windows folder (C:\Windows); win.ini is C:\Windows\win.ini.
// - A write to a read-only file fails with ERROR_ACCESS_DENIED, to a missing folder with
//   ERROR_PATH_NOT_FOUND; the file is replaced as win::ReplaceFileContent replaces it.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/win/WinTypes.h"

DWORD GetPrivateProfileStringW(LPCWSTR section, LPCWSTR key, LPCWSTR defaultValue, LPWSTR buffer, DWORD size,
                               LPCWSTR fileName);
DWORD GetPrivateProfileStringA(LPCSTR section, LPCSTR key, LPCSTR defaultValue, LPSTR buffer, DWORD size,
                               LPCSTR fileName);
UINT GetPrivateProfileIntW(LPCWSTR section, LPCWSTR key, int defaultValue, LPCWSTR fileName);
UINT GetPrivateProfileIntA(LPCSTR section, LPCSTR key, int defaultValue, LPCSTR fileName);
BOOL WritePrivateProfileStringW(LPCWSTR section, LPCWSTR key, LPCWSTR value, LPCWSTR fileName);
BOOL WritePrivateProfileStringA(LPCSTR section, LPCSTR key, LPCSTR value, LPCSTR fileName);
// "key=value" lines of a section, each ended by a zero, the list by a second zero.
DWORD GetPrivateProfileSectionW(LPCWSTR section, LPWSTR buffer, DWORD size, LPCWSTR fileName);
DWORD GetPrivateProfileSectionNamesW(LPWSTR buffer, DWORD size, LPCWSTR fileName);

// The same on win.ini.
DWORD GetProfileStringW(LPCWSTR section, LPCWSTR key, LPCWSTR defaultValue, LPWSTR buffer, DWORD size);
DWORD GetProfileStringA(LPCSTR section, LPCSTR key, LPCSTR defaultValue, LPSTR buffer, DWORD size);
UINT GetProfileIntW(LPCWSTR section, LPCWSTR key, int defaultValue);
UINT GetProfileIntA(LPCSTR section, LPCSTR key, int defaultValue);
BOOL WriteProfileStringW(LPCWSTR section, LPCWSTR key, LPCWSTR value);
BOOL WriteProfileStringA(LPCSTR section, LPCSTR key, LPCSTR value);

namespace profile {

// The most characters a read delivers.
constexpr DWORD kMaxRead = 65534;

// One ini file as lines, with the rules above. The functions above load, change and store one
// per call; TMemIniFile keeps one in memory.
class Document {
public:
    // How the file's text is stored.
    enum class Encoding { kAnsi, kUtf16LE, kUtf16BE, kUtf16LENoMark, kUtf16BENoMark };

    // Reads the file (Windows path) in a shared turn. A missing file gives an empty document and
    // false, with ERROR_FILE_NOT_FOUND as last error; a file that another open does not let read
    // the same with ERROR_SHARING_VIOLATION.
    bool Load(const std::u16string& fileName);
    // The same from a file open for reading (a writer's, in its turn).
    bool LoadFrom(int fd);
    // Parses text already decoded.
    void SetText(const std::u16string& text);
    std::u16string Text() const;
    // Writes the whole file in its encoding; false with the last error set on failure. Callers
    // that read the file first hold its turn (ChangeFile).
    bool Save(const std::u16string& fileName) const;

    Encoding GetEncoding() const { return encoding_; }
    void SetEncoding(Encoding encoding) { encoding_ = encoding; }

    std::vector<std::u16string> Sections() const;
    bool HasSection(std::u16string_view section) const;
    // Key names of the first section of that name, in file order.
    std::vector<std::u16string> Keys(std::u16string_view section) const;
    // The value as read (trimmed, one pair of quotes removed); false when absent.
    bool Read(std::u16string_view section, std::u16string_view key, std::u16string& value) const;
    // The lines of a section as "key=value" (trimmed), for GetPrivateProfileSection.
    std::vector<std::u16string> SectionLines(std::u16string_view section) const;

    // True when the section's header and the key's line, as a write puts them in the file, read
    // back as that section, key and value.
    static bool ReadsBack(std::u16string_view section, std::u16string_view key, std::u16string_view value);
    // False, changing nothing, where ReadsBack is false.
    bool Write(std::u16string_view section, std::u16string_view key, std::u16string_view value);
    void DeleteKey(std::u16string_view section, std::u16string_view key);
    void EraseSection(std::u16string_view section);
    void Clear() {
        lines_.clear();
        index_.reset();
    }
    // Builds a lookup index so that reads cost a map lookup; any change drops it again. A
    // document shared for reading builds it before it is shared.
    void BuildIndex();

private:
    struct Range {
        size_t header;  // index of the header line
        size_t end;     // one past the last line of the section
    };
    bool FindSection(std::u16string_view section, Range& range) const;
    bool FindKey(const Range& range, std::u16string_view key, size_t& line) const;

    struct Index {
        std::vector<std::u16string> sections;
        std::unordered_map<std::u16string, Range> firstSection;  // by folded name
        std::unordered_map<size_t, std::unordered_map<std::u16string, size_t>> keys;  // header -> folded key -> line
    };

    std::vector<std::u16string> lines_;
    std::shared_ptr<const Index> index_;
    Encoding encoding_ = Encoding::kAnsi;
};

// The Windows path that a profile file name stands for (a bare name lies in C:\Windows).
std::u16string ProfilePath(std::u16string_view fileName);
// Its host path; empty when it cannot be mapped.
std::string HostPath(std::u16string_view fileName);

// Reads the file, hands it to change (with whether the file existed) and, when change answers
// true, writes it back, all in the file's turn, so that no writer in this process or another
// loses a change. False with the last error when the turn, the read or the write fails.
bool ChangeFile(const std::u16string& fileName, const std::function<bool(Document&, bool existed)>& change);

}  // namespace profile
