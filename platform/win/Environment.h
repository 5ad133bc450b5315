// Environment values as the platform's calls see them: names compare without case, and the
// variables every Windows session has (USERPROFILE, USERNAME, COMPUTERNAME) are answered from the
// profile folder and the system's names when the process environment does not set them.
#pragma once

#include <optional>
#include <string>

namespace win {

// UTF-8 name and value.
std::optional<std::string> EnvironmentValue(const std::string& name);

}  // namespace win
