/*
 * Last stop for a failed entry: shows the message in the host's message box under the entry's
 * name, falls back to standard error, and lets no exception out.
 */
#include "addin/KW_EntryGuard.h"

#include <cstdio>

#include "addin/AW_HostLink.h"
#include "addin/KW_HostFunction.h"
#include "platform/win/WinTypes.h"

namespace KW {

void ReportEntryFailure(const char* entry, const UnicodeString& message) noexcept {
    try {
        UnicodeString text = message;
        // Asked afresh: the report must work even while the caches are being filled.
        using MessageBox2Fn = int32_t (*)(intptr_t, const char16_t*, const char16_t*, intptr_t);
        auto fn = reinterpret_cast<MessageBox2Fn>(LookupHostFunction("CAddIn", "MessageBox2"));
        if (fn) {
            fn(AW::HostCookie(), text.c_str(), UnicodeString(entry).c_str(), MB_OK | MB_ICONERROR);
            return;
        }
        std::fprintf(stderr, "%s: %s\n", entry, text.ToUtf8().c_str());
    } catch (...) {
        // Prints only the raw entry pointer, because building or converting the text may be what
        // threw.
        std::fprintf(stderr, "%s: failed, and the failure could not be reported\n", entry);
    }
}

}  // namespace KW
