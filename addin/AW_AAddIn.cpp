/*
 * Connects the add-in object with the host: its methods find host functions by class and function
 * name and call them with the host cookie. Texts from the host are copied at once, and texts for
 * the host are kept in members so that their pointers outlast the call. Form classes can be
 * announced before the link exists; they wait in a queue until HandOverFormClasses passes them on.
 * Message boxes go through the host when an add-in and a link are present, and otherwise through
 * the platform's own user interface.
 */
#include "addin/AW_AAddIn.h"

#include <memory>

#include "addin/AW_HostLink.h"
#include "addin/AW_Vectors.h"
#include "addin/KW_HostFunction.h"
#include "platform/ui/UiDriver.h"
#include "platform/win/Kernel32.h"

namespace AW {
namespace {

AAddIn* gCurrent = nullptr;

// Form classes announced before the binding; handed over at "Init".
std::unique_ptr<CClassVector>& Queue() {
    // Built on the first call, so a form class can be announced even while static objects of other
    // files are still being constructed. Null means nothing is waiting.
    static std::unique_ptr<CClassVector> q;
    return q;
}

using TextFn = const char16_t* (*)(intptr_t cookie);
using IntFn = int32_t (*)(intptr_t cookie);
using RegisterFormClassFn = void (*)(intptr_t cookie, FormClassRef formClass);

// Gives the caller its own text, independent of how long the host keeps its buffer.
UnicodeString Copy(const char16_t* text) { return UnicodeString(text); }

// A marker whose address lies in this module, to find the module's own file.
const int kModuleMarker = 0;

}  // namespace

AAddIn::AAddIn() { gCurrent = this; }

AAddIn::~AAddIn() = default;

AAddIn* AAddIn::Current() { return gCurrent; }

UnicodeString AAddIn::GetCaption() {
    // The platform application's title is the host's title: both run in one process.
    return GetAppTitle();
}

int32_t AAddIn::DoCommandLine64(intptr_t value, int64_t* result) {
    // Runs the 32-bit command and widens its answer with the sign, so -1 stays -1. The result
    // pointer may be null.
    int32_t r = DoCommandLine(value);
    if (result) *result = static_cast<int64_t>(r);
    return r;
}

UnicodeString AAddIn::GetLogFileName() {
    // The name is put together once and then kept, so a path or suffix that changes later is not
    // picked up. The first call needs the host, which supplies the log path.
    if (!logFileNameKnown_) {
        logFileName_ = GetLogPath() + GetAddInFileNameWithoutExt() + GetLogFileSuffix() + u".log";
        logFileNameKnown_ = true;
    }
    return logFileName_;
}

const char16_t* AAddIn::KeepResultText(const UnicodeString& text) {
    // The returned pointer leads into the member and holds only until the next result text is
    // stored.
    resultText_ = text;
    return resultText_.c_str();
}

const char16_t* AAddIn::KeepNameText() {
    // The name has a buffer of its own, so storing a result text does not disturb a name pointer
    // handed out earlier.
    nameText_ = GetAddInName();
    return nameText_.c_str();
}

UnicodeString AAddIn::GetAppTitle() {
    static KW::CHostFunction<TextFn> fn("CAddIn", "GetAppTitle");
    return Copy(fn.Get()(HostCookie()));
}

UnicodeString AAddIn::GetAppVersionNo() {
    static KW::CHostFunction<TextFn> fn("CAddIn", "GetAppVersionNo");
    return Copy(fn.Get()(HostCookie()));
}

UnicodeString AAddIn::GetEmployeeNo() {
    static KW::CHostFunction<TextFn> fn("CAddIn", "GetEmployeeNo");
    return Copy(fn.Get()(HostCookie()));
}

UnicodeString AAddIn::GetAddInFileName() {
    static KW::CHostFunction<TextFn> fn("CAddIn", "GetAddInFileName");
    // This function is optional in the host: when the lookup gives null, the text "0" stands in
    // for the file name.
    TextFn f = fn.TryGet();
    return f ? Copy(f(HostCookie())) : UnicodeString(u"0");
}

UnicodeString AAddIn::GetAddInFileNameWithoutExt() {
    static KW::CHostFunction<TextFn> fn("CAddIn", "GetAddInFileNameWithoutExt");
    TextFn f = fn.TryGet();
    return f ? Copy(f(HostCookie())) : UnicodeString(u"0");
}

UnicodeString AAddIn::GetAddInPath() {
    // Before the host handle is set, the folder is worked out from the library's own file, so the
    // path can be asked for early.
    if (hostHandle_ != 0) {
        static KW::CHostFunction<TextFn> fn("CAddIn", "GetAddInPath");
        return Copy(fn.Get()(HostCookie()));
    }
    char16_t buffer[4096];
    DWORD n = GetModuleFileNameW(ModuleOfAddress(&kModuleMarker), buffer, 4096);
    if (n == 0) return UnicodeString();
    // An answer of 4096 means the path was cut off; the buffer then holds 4095 characters and the
    // terminating zero.
    UnicodeString file(buffer, static_cast<int>(n < 4096 ? n : 4095));
    int slash = file.LastDelimiter(u"\\/:");
    // The separator is kept: "C:\Add\x.dll" has its last one at 7 and gives "C:\Add\". Callers
    // append folder names such as "Docs" directly.
    UnicodeString folder = file.SubString(1, slash);
    char16_t full[4096];
    DWORD m = GetFullPathNameW(folder.c_str(), 4096, full, nullptr);
    // An answer of 4096 or more is the size needed, not a length written, so the folder found
    // before is used instead.
    return (m > 0 && m < 4096) ? UnicodeString(full, static_cast<int>(m)) : folder;
}

UnicodeString AAddIn::GetLogPath() {
    static KW::CHostFunction<TextFn> fn("CAddIn", "GetLogPath");
    return Copy(fn.Get()(HostCookie()));
}

int32_t AAddIn::MessageBox2(const UnicodeString& text, const UnicodeString& caption, uint32_t flags) {
    using Fn = int32_t (*)(intptr_t, const char16_t*, const char16_t*, intptr_t);
    static KW::CHostFunction<Fn> fn("CAddIn", "MessageBox2");
    return fn.Get()(HostCookie(), text.c_str(), caption.c_str(), static_cast<intptr_t>(flags));
}

void AAddIn::IB_ErrorMessageDlg(const UnicodeString& text, int32_t errorCode) {
    using Fn = void (*)(intptr_t, const char16_t*, intptr_t);
    static KW::CHostFunction<Fn> fn("CAddIn", "IB_ErrorMessageDlg");
    fn.Get()(HostCookie(), text.c_str(), errorCode);
}

int32_t AAddIn::GetLastError() {
    static KW::CHostFunction<IntFn> fn("CAddIn", "GetLastError");
    return fn.Get()(HostCookie());
}

UnicodeString AAddIn::GetLastErrorMessage() {
    static KW::CHostFunction<TextFn> fn("CAddIn", "GetLastErrorMessage");
    return Copy(fn.Get()(HostCookie()));
}

int32_t AAddIn::GetLastIB_ErrCode() {
    static KW::CHostFunction<IntFn> fn("CAddIn", "GetLastIB_ErrCode");
    return fn.Get()(HostCookie());
}

void AAddIn::RegisterFormClass(FormClassRef formClass) {
    // Both the object and the link are needed for a direct call. With them, a class the host has
    // no function for is dropped and not queued.
    if (gCurrent && HostLink()) {
        // Asked afresh on every use, and may be missing.
        if (auto fn = reinterpret_cast<RegisterFormClassFn>(KW::LookupHostFunction("CAddIn", "RegisterFormClass")))
            fn(HostCookie(), formClass);
        return;
    }
    // Made on the first early announcement. The order is kept and a class announced twice stays in
    // twice.
    if (!Queue()) Queue() = std::make_unique<CClassVector>();
    Queue()->push_back(formClass);
}

void AAddIn::HandOverFormClasses() {
    if (!Queue()) return;
    if (auto fn = reinterpret_cast<RegisterFormClassFn>(KW::LookupHostFunction("CAddIn", "RegisterFormClass"))) {
        for (unsigned i = 0; i < Queue()->size(); ++i) fn(HostCookie(), (*Queue())[static_cast<int>(i)]);
    }
    // The queue goes even when the host lacks the function, and a second call then finds nothing
    // to hand over.
    Queue().reset();
}

size_t AAddIn::QueuedFormClasses() { return Queue() ? static_cast<size_t>(Queue()->size()) : 0; }

int32_t AAddIn::MessageBox(const UnicodeString& text, uint32_t flags) { return MessageBox2(text, GetCaption(), flags); }

int32_t ShowAddInBox(const UnicodeString& text, uint32_t flags) {
    AAddIn* addIn = AAddIn::Current();
    // GetCaption is virtual, so the box carries the derived class's caption. The path below has no
    // host to ask and passes an empty caption.
    if (addIn && HostLink()) return addIn->MessageBox(text, flags);
    return ui::Current().MessageBox(ui::MessageBoxRequest{text, UnicodeString(), flags});
}

int32_t AAddIn::ShowLastError() {
    int32_t error = GetLastError();
    // Zero means no error: nothing is shown and the other two host calls are left out.
    if (error == 0) return 0;
    UnicodeString text = GetLastErrorMessage();
    int32_t code = GetLastIB_ErrCode();
    // A second code other than 0 selects the host's special error dialog, which gets that code;
    // otherwise a plain error box appears. The caller receives the first error number either way.
    if (code != 0) {
        IB_ErrorMessageDlg(text, code);
    } else {
        MessageBox(text, MB_OK | MB_ICONERROR);
    }
    return error;
}

}  // namespace AW
