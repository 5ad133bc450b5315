/*
 * Wraps the shell's calls for dropped files, associated programs and starting documents. The start
 * calls share one convention: a returned handle is really a number, and a value of 32 or less is
 * an error code. ShellOpen, ShellPrint and ShellExplore all go through ShellExecuteW, which raises
 * on such a code. ShellErrorMessage instead explains a raw result that the caller already holds.
 */
#include "baselib/system/WIN_Shell.h"

#include "baselib/system/Win_exception.h"
#include "platform/ids/IDS_PROC.h"
#include "platform/win/ShellAssociations.h"

#include <vector>

namespace WIN {
namespace {

constexpr int kShowDefault = 10;

// Gives the catalogue key for a start result. Codes without a case, such as 1 or 4, get the
// unknown-error text, so there is a key for every value.
const char16_t* ShellErrorKey(intptr_t code) {
    switch (code) {
        case 0: return u"IDS_ShellExecute_0";
        case 2: return u"IDS_ShellExecute_ERROR_FILE_NOT_FOUND";
        case 3: return u"IDS_ShellExecute_ERROR_PATH_NOT_FOUND";
        case 5: return u"IDS_ShellExecute_SE_ERR_ACCESSDENIED";
        case 8: return u"IDS_ShellExecute_SE_ERR_OOM";
        case 11: return u"IDS_ShellExecute_ERROR_BAD_FORMAT";
        case 26: return u"IDS_ShellExecute_SE_ERR_SHARE";
        case 27: return u"IDS_ShellExecute_SE_ERR_ASSOCINCOMPLETE";
        case 28: return u"IDS_ShellExecute_SE_ERR_DDETIMEOUT";
        case 29: return u"IDS_ShellExecute_SE_ERR_DDEFAIL";
        case 30: return u"IDS_ShellExecute_SE_ERR_DDEBUSY";
        case 31: return u"IDS_ShellExecute_SE_ERR_NOASSOC";
        case 32: return u"IDS_ShellExecute_SE_ERR_DLLNOTFOUND";
        default: return u"IDS_ShellExecute_SE_UNKNOWN_ERR";
    }
}

// Lets callers leave out an argument by passing an empty string; the shell then gets null and
// applies its default. The pointer is valid only as long as s lives.
const char16_t* OrNull(const UnicodeString& s) { return s.IsEmpty() ? nullptr : s.c_str(); }

}  // namespace

void DragQueryFiles(HDROP drop, TStrings* list) {
    // Declared before the null test, so the drop is released even without a list. The caller must
    // not use or finish the handle afterwards.
    struct Finish {
        HDROP drop;
        ~Finish() { DragFinish(drop); }
    } finish{drop};
    if (!list) return;
    list->Clear();
    // The index 0xFFFFFFFF asks for the number of files instead of a name.
    const UINT count = DragQueryFileW(drop, 0xFFFFFFFFu, nullptr, 0);
    for (UINT i = 0; i < count; ++i) {
        // The length reported excludes the terminator, hence the extra unit: a 10-unit name needs
        // a buffer of 11 and n is then 10.
        std::vector<char16_t> name(DragQueryFileW(drop, i, nullptr, 0) + 1);
        UINT n = DragQueryFileW(drop, i, name.data(), static_cast<UINT>(name.size()));
        list->Add(UnicodeString(name.data(), static_cast<int>(n)));
    }
}

UnicodeString FindExecutableW(const UnicodeString& document) {
    char16_t program[MAX_PATH + 1] = {};
    intptr_t code = reinterpret_cast<intptr_t>(::FindExecutableW(document.c_str(), nullptr, program));
    // 32 itself is still an error; success starts at 33.
    if (code <= 32) throw XWinError(static_cast<unsigned long>(code));
    return UnicodeString(program);
}

HINSTANCE ShellExecuteW(const UnicodeString& verb, const UnicodeString& file, const UnicodeString& parameters,
                        const UnicodeString& folder, int show) {
    // The file is passed even when empty, while the other three texts become null. No owner window
    // is given.
    HINSTANCE result = ::ShellExecuteW(nullptr, OrNull(verb), file.c_str(), OrNull(parameters), OrNull(folder), show);
    intptr_t code = reinterpret_cast<intptr_t>(result);
    if (code <= 32) throw XWinError(static_cast<unsigned long>(code), u"ShellExecute", file);
    return result;
}

HINSTANCE ShellOpen(const UnicodeString& file) { return ShellExecuteW(u"open", file, u"", u"", kShowDefault); }
HINSTANCE ShellPrint(const UnicodeString& file) { return ShellExecuteW(u"print", file, u"", u"", kShowDefault); }
HINSTANCE ShellExplore(const UnicodeString& folder) { return ShellExecuteW(u"explore", folder, u"", u"", kShowDefault); }
HINSTANCE ShellExplore(const UnicodeString& folder, const UnicodeString& parameters) {
    return ShellExecuteW(u"explore", folder, parameters, u"", kShowDefault);
}

UnicodeString ShellErrorMessage(HINSTANCE result, const UnicodeString& file) {
    intptr_t code = reinterpret_cast<intptr_t>(result);
    // Results returned by this file's ShellExecuteW always end here, since it raises for the rest;
    // the text is for results of direct shell calls.
    if (code > 32) return UnicodeString();
    UnicodeString text = u"ShellExecute";
    if (!file.IsEmpty()) text += UnicodeString(u": ") + file;
    text += u"\n\n";
    // For code 2 and the file "a.txt" the message is "ShellExecute: a.txt", an empty line and the
    // file-not-found text; without a file the colon is left out too.
    return text + I18N_Value(u"ids_BTL", ShellErrorKey(code));
}

}  // namespace WIN
