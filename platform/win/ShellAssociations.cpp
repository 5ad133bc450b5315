/*
 * Finds the program that opens a file. FindExecutableW checks the folder and the file, then takes
 * the extension: a program file answers for itself, another file goes through two registry
 * lookups, from extension to type and from type to open command. The configured handler is asked
 * only when these gave nothing. The outcome is a number cast to HINSTANCE, to be compared with 32
 * and not used as a handle.
 */
#include "platform/win/ShellAssociations.h"

#include <algorithm>
#include <string>
#include <vector>

#include "platform/win/CodePage.h"
#include "platform/win/Kernel32.h"
#include "platform/win/Registry.h"
#include "platform/win/Shell.h"

namespace {

HINSTANCE Result(intptr_t code) { return reinterpret_cast<HINSTANCE>(code); }

// The default value of a key below HKEY_CLASSES_ROOT; empty when it is missing.
std::u16string ClassValue(const std::u16string& key) {
    // The first call passes no buffer and only learns the size in bytes; a value too short for one
    // character counts as missing.
    DWORD size = 0;
    if (RegGetValueW(HKEY_CLASSES_ROOT, key.c_str(), nullptr, RRF_RT_REG_SZ, nullptr, nullptr, &size) != ERROR_SUCCESS ||
        size < sizeof(char16_t))
        return std::u16string();
    // One zeroed element more than the reported size, so the string built from the buffer ends
    // even if the stored value lacks its zero: 10 bytes give 6 elements.
    std::vector<char16_t> buf(size / sizeof(char16_t) + 1);
    if (RegGetValueW(HKEY_CLASSES_ROOT, key.c_str(), nullptr, RRF_RT_REG_SZ, nullptr, buf.data(), &size) != ERROR_SUCCESS)
        return std::u16string();
    return std::u16string(buf.data());
}

std::u16string Lower(std::u16string s) {
    for (char16_t& c : s)
        if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c - u'A' + u'a');
    return s;
}

// The first word of a command line: up to the closing quote, or up to the first blank.
std::u16string Program(const std::u16string& command) {
    // `"C:\My Apps\ed.exe" "%1"` gives C:\My Apps\ed.exe, and `ed.exe %1` gives ed.exe. Without a
    // closing quote the whole rest is the program; a blank command gives an empty string.
    size_t i = command.find_first_not_of(u" \t");
    if (i == std::u16string::npos) return std::u16string();
    if (command[i] == u'"') {
        size_t close = command.find(u'"', i + 1);
        return command.substr(i + 1, close == std::u16string::npos ? std::u16string::npos : close - i - 1);
    }
    size_t end = command.find_first_of(u" \t", i);
    return command.substr(i, end == std::u16string::npos ? std::u16string::npos : end - i);
}

std::u16string FullPath(const std::u16string& name) {
    std::vector<char16_t> buf(MAX_PATH * 4);
    // The result is 0 on failure and at least the buffer's size when the path does not fit; either
    // way the name comes back unchanged.
    DWORD n = GetFullPathNameW(name.c_str(), static_cast<DWORD>(buf.size()), buf.data(), nullptr);
    return n && n < buf.size() ? std::u16string(buf.data(), n) : name;
}

}  // namespace

HINSTANCE FindExecutableW(LPCWSTR file, LPCWSTR directory, LPWSTR result) {
    // Emptied before the first check, so every error return leaves an empty string in the buffer.
    if (result) result[0] = 0;
    if (!file || !*file) return Result(SE_ERR_FNF);
    std::u16string name(file);
    if (directory && *directory) {
        DWORD a = GetFileAttributesW(directory);
        if (a == INVALID_FILE_ATTRIBUTES || !(a & FILE_ATTRIBUTE_DIRECTORY)) return Result(SE_ERR_PNF);
        // A name with a colon in second place or two leading backslashes stays as it is;
        // docs\a.txt with the folder C:\Work becomes C:\Work\docs\a.txt.
        bool relative = !(name.size() >= 2 && (name[1] == u':' || (name[0] == u'\\' && name[1] == u'\\')));
        if (relative) {
            std::u16string folder(directory);
            if (folder.back() != u'\\') folder += u'\\';
            name = folder + name;
        }
    }
    DWORD attributes = GetFileAttributesW(name.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        // Tells a missing file from a missing folder. The backslash stays on the folder, so for
        // C:\a.txt the root "C:\" is tested and not "C:".
        size_t slash = name.find_last_of(u'\\');
        bool folderThere = slash == std::u16string::npos || slash == 0 ||
                           GetFileAttributesW(name.substr(0, slash + 1).c_str()) != INVALID_FILE_ATTRIBUTES;
        return Result(folderThere ? SE_ERR_FNF : SE_ERR_PNF);
    }
    // Searching for dot and backslash together keeps a dot in a folder name from counting:
    // C:\v1.2\readme has no extension.
    size_t dot = name.find_last_of(u".\\");
    std::u16string ext = dot != std::u16string::npos && name[dot] == u'.' ? Lower(name.substr(dot)) : u"";
    std::u16string program;
    if (ext == u".exe" || ext == u".com" || ext == u".bat" || ext == u".cmd") {
        program = FullPath(name);
    } else if (!ext.empty()) {
        std::u16string type = ClassValue(ext);
        if (!type.empty()) program = Program(ClassValue(type + u"\\shell\\open\\command"));
    }
    // A configured handler program stands for the desktop's associations.
    if (program.empty()) program = codepage::Utf8ToUtf16(shell::HandlerProgram());
    if (program.empty()) return Result(SE_ERR_NOASSOC);
    if (result) {
        // Cut to 259 characters, which leaves room for the zero in a buffer of MAX_PATH.
        size_t n = std::min<size_t>(program.size(), MAX_PATH - 1);
        program.copy(result, n);
        result[n] = 0;
    }
    return Result(42);
}
