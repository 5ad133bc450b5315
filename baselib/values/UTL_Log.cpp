/*
 * Keeps one shared log stream and can send the standard output to a file. The setters only store
 * into the shared state; get_log_stream reads it, opens the file when first needed and writes the
 * header before handing the stream out. CCoutToFile is independent of that state and ties its
 * redirection to its own lifetime.
 */
#include "baselib/values/UTL_Log.h"

#include <iostream>
#include <memory>

#include "baselib/config/Btl_paths.h"
#include "platform/vcl/AnsiString.h"
#include "platform/vcl/DateTimeFormat.h"
#include "platform/win/DriveMap.h"

namespace UTL {

namespace {

struct LogState {
    UnicodeString fileName;
    bool logging = true;
    std::unique_ptr<std::ofstream> stream;
    bool headerDue = true;
};

LogState& State() {
    static LogState state;
    return state;
}

}  // namespace

void set_log_file(const UnicodeString& fileName) { State().fileName = fileName; }

void set_logging(bool on) { State().logging = on; }

std::ofstream* get_log_stream() {
    LogState& s = State();
    // Tested first, so no file is created while logging is off. Switching it off later leaves the
    // stream open, and switching it on again continues without a second header.
    if (!s.logging) return nullptr;
    if (!s.stream) {
        UnicodeString name = s.fileName.IsEmpty() ? BTL::GetLogPath() + u"Log.txt" : s.fileName;
        // An unmappable name leaves the stream failed: it ignores what is written to it.
        s.stream = std::make_unique<std::ofstream>();
        std::string host = drivemap::ToHost(name.view());
        if (!host.empty()) s.stream->open(host, std::ios::out | std::ios::app);
        else s.stream->setstate(std::ios::failbit);
    }
    if (s.headerDue) {
        *s.stream << "\n"
                  << AnsiString(DateTimeValueToStr(Now())).c_str()
                  << " ----------------------------------------------------\n";
        s.headerDue = false;
    }
    return s.stream.get();
}

CCoutToFile::CCoutToFile(const char* fileName, bool redirect) {
    std::string host = fileName ? drivemap::ToHost(UnicodeString(AnsiString(fileName)).view()) : std::string();
    if (!host.empty()) file_.open(host, std::ios::out | std::ios::trunc);
    else file_.setstate(std::ios::failbit);
    if (fileName && redirect) {
        saved_ = std::cout.rdbuf(file_.rdbuf());
        std::cout.clear();
        redirected_ = true;
    }
}

// The old buffer must be back in place before file_ is destroyed, or the standard output would
// write through a dead buffer. Nested redirections have to end in reverse order.
CCoutToFile::~CCoutToFile() {
    if (redirected_) {
        std::cout.flush();
        std::cout.rdbuf(saved_);
    }
    file_.close();
}

}  // namespace UTL
