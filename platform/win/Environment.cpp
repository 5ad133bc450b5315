/*
 * Looks a variable up in three steps, and the first hit wins: the exact name, then the name in
 * another case, then a value worked out from the system. A variable set to an empty string counts
 * as a hit, so it hides the system's value.
 */
#include "platform/win/Environment.h"

#include <strings.h>

#include <cstdlib>
#include <cstring>

#include "platform/win/CodePage.h"
#include "platform/win/ShellFolders.h"
#include "platform/win/SystemInfo.h"

extern char** environ;

namespace win {
namespace {

std::optional<std::string> WithoutCase(const std::string& name) {
    for (char** e = environ; e && *e; ++e) {
        const char* eq = std::strchr(*e, '=');
        // The lengths must agree too, or PATH would also match "PATHEXT=...". Of several entries
        // that differ only in case, the first in environ is taken.
        if (eq && static_cast<size_t>(eq - *e) == name.size() && strncasecmp(*e, name.c_str(), name.size()) == 0)
            return std::string(eq + 1);
    }
    return std::nullopt;
}

std::optional<std::string> SessionValue(const std::string& name) {
    if (strcasecmp(name.c_str(), "USERPROFILE") == 0) {
        char16_t path[MAX_PATH] = {};
        HRESULT found = SHGetFolderPathW(nullptr, CSIDL_PROFILE, nullptr, SHGFP_TYPE_CURRENT, path);
        // An empty path counts as no value, even when the call succeeds.
        if ((found == S_OK || found == S_FALSE) && path[0]) return codepage::Utf16ToUtf8(path);
        return std::nullopt;
    }
    if (strcasecmp(name.c_str(), "USERNAME") == 0) {
        std::string user = LogonName();
        if (!user.empty()) return user;
        return std::nullopt;
    }
    if (strcasecmp(name.c_str(), "COMPUTERNAME") == 0) {
        char16_t buffer[MAX_COMPUTERNAME_LENGTH + 1] = {};
        DWORD size = MAX_COMPUTERNAME_LENGTH + 1;
        if (GetComputerNameW(buffer, &size)) return codepage::Utf16ToUtf8(buffer);
    }
    return std::nullopt;
}

}  // namespace

std::optional<std::string> EnvironmentValue(const std::string& name) {
    if (name.empty()) return std::nullopt;
    if (const char* v = std::getenv(name.c_str())) return std::string(v);
    if (auto v = WithoutCase(name)) return v;
    return SessionValue(name);
}

}  // namespace win
