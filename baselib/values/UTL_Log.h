// The library's log stream and the redirection of the standard output into a file. Meant for one
// thread, like everything that writes to the standard output.
#pragma once

#include <fstream>
#include <streambuf>

#include "platform/vcl/UnicodeString.h"

namespace UTL {

// Effective only before the log stream is opened; empty means the log folder's "Log.txt".
void set_log_file(const UnicodeString& fileName);
void set_logging(bool on);
// Null while logging is off. Opened for appending on first use, with a dated header line once.
std::ofstream* get_log_stream();

class CCoutToFile {
public:
    CCoutToFile(const char* fileName, bool redirect);
    ~CCoutToFile();
    CCoutToFile(const CCoutToFile&) = delete;
    CCoutToFile& operator=(const CCoutToFile&) = delete;

private:
    std::streambuf* saved_ = nullptr;
    std::ofstream file_;
    bool redirected_ = false;
};

}  // namespace UTL
