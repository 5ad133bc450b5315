/*
 * Shows message boxes whose text is given directly, loaded from a string resource, or built from a
 * format and arguments. The calls end in one of the two MessageBoxW overloads, which go through
 * the application object when there is one and straight to Windows otherwise. The formatting forms
 * run their text through FormatMessageText first; the plain ones pass it on unchanged.
 */
#include "baselib/forms/BTL_MessageBox.h"

#include "platform/vcl/Forms.h"
#include "platform/vcl/ResourceStrings.h"
#include "platform/win/User32.h"

namespace BTL {
namespace {

constexpr int kBuffer = 4096;

// The search resumes behind each match in the source, so inserted text is not matched again within
// the pass. from must not be empty, or the position would never advance.
UnicodeString ReplaceAll(const UnicodeString& text, const UnicodeString& from, const UnicodeString& to) {
    std::u16string s = text.str(), out;
    const std::u16string& f = from.str();
    size_t pos = 0;
    for (size_t hit; (hit = s.find(f, pos)) != std::u16string::npos; pos = hit + f.size()) {
        out.append(s, pos, hit - pos);
        out += to.str();
    }
    out.append(s, pos, std::u16string::npos);
    return UnicodeString(out);
}

// Four passes in this order, as the library's escape rule has it.
UnicodeString Escapes(const UnicodeString& text) {
    UnicodeString t = ReplaceAll(text, u"\\n", u"\n");
    t = ReplaceAll(t, u"\\r", u"\r");
    t = ReplaceAll(t, u"\\t", u"\t");
    return ReplaceAll(t, u"\\\\", u"\\");
}

}  // namespace

int MessageBoxW(const char16_t* text, int flags) {
    // The leading :: is needed because the BTL overloads hide the Windows function. For a null
    // caption Windows shows its default title.
    if (!Application) return ::MessageBoxW(nullptr, text, nullptr, static_cast<UINT>(flags));
    return Application->MessageBox(UnicodeString(text), Application->GetTitle(), static_cast<UINT>(flags));
}

int MessageBoxW(const char16_t* text, const char16_t* caption, int flags) {
    if (!Application) return ::MessageBoxW(nullptr, text, caption, static_cast<UINT>(flags));
    return Application->MessageBox(UnicodeString(text), UnicodeString(caption), static_cast<UINT>(flags));
}

int MessageBox1(const UnicodeString& text, int flags) { return MessageBoxW(text.c_str(), flags); }

int LoadMessageBox1(int textId, int flags) { return MessageBox1(LoadStr(textId), flags); }

int LoadMessageBox2(int textId, int captionId, int flags) {
    return MessageBoxW(LoadStr(textId).c_str(), LoadStr(captionId).c_str(), flags);
}

UnicodeString FormatMessageText(const UnicodeString& format, const std::vector<FormatArg>& args) {
    // Escapes are resolved before the arguments go in, so a path such as C:\new passed as an
    // argument keeps its backslash and n.
    return FormatChecked(Escapes(format), args, kBuffer);
}

int LoadMessageBox1_Args(int textId, int flags, const std::vector<FormatArg>& args) {
    return MessageBox1(FormatMessageText(LoadStr(textId), args), flags);
}

int LoadMessageBox2_Args(int textId, int captionId, int flags, const std::vector<FormatArg>& args) {
    return MessageBoxW(FormatMessageText(LoadStr(textId), args).c_str(), LoadStr(captionId).c_str(), flags);
}

}  // namespace BTL
