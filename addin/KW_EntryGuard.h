// No exception crosses into the host: every entry runs its body through Guard, which reports a
// failure through the host's message box and answers the entry's failure value.
#pragma once

#include <exception>
#include <utility>

#include "baselib/forms/EProgressException.h"
#include "platform/vcl/Exceptions.h"

namespace KW {

// Shows the message through the host (or on standard error when the host cannot show it).
// Never throws.
void ReportEntryFailure(const char* entry, const UnicodeString& message) noexcept;

// A user's cancel on a progress window is no failure: it ends the entry quietly with the answer
// of a handled call (`cancelled`).
template <typename R, typename Body>
R Guard(const char* entry, R failure, R cancelled, Body&& body) noexcept {
    try {
        return body();
    } catch (const EProgressException&) {
        return cancelled;
    } catch (const Exception& e) {
        ReportEntryFailure(entry, e.Message);
    } catch (const std::exception& e) {
        ReportEntryFailure(entry, UnicodeString::FromUtf8(e.what()));
    } catch (...) {
        ReportEntryFailure(entry, u"an unknown error");
    }
    return failure;
}

// The same where a cancelled call answers as a failed one.
template <typename R, typename Body>
R Guard(const char* entry, R failure, Body&& body) noexcept {
    return Guard(entry, failure, failure, std::forward<Body>(body));
}

template <typename Body>
void GuardVoid(const char* entry, Body&& body) noexcept {
    Guard(entry, 0, [&] {
        body();
        return 0;
    });
}

}  // namespace KW
