// The scratch file of a large read, written on a worker thread while the text is parsed and
// deleted there again once the read is done: the parse does not wait for the file system, and a
// file's pages go back fastest on the thread that took them (deleted from another, the system
// first collects them from that thread's processor). One worker lives as long as the process, so
// a read pays no thread's start (its stack's fresh pages included); a read that finds it busy
// has a thread of its own.
#pragma once

#include <condition_variable>
#include <mutex>
#include <thread>

#include "platform/vcl/AnsiString.h"
#include "platform/vcl/UnicodeString.h"

namespace XML {

class CScratchFile {
public:
    // Starts writing the text's bytes to the file (created or replaced); the text must stay until
    // Written() has answered. Where no thread can be had, the file is written before this returns.
    CScratchFile(const AnsiString& text, const UnicodeString& fileName);
    // Removes the file if that has not been done.
    ~CScratchFile();
    CScratchFile(const CScratchFile&) = delete;
    CScratchFile& operator=(const CScratchFile&) = delete;

    // Waits until the file is written: false when it could not be, with the reason in Error().
    bool Written();
    const UnicodeString& Error() const { return error_; }
    // Deletes the file (one written in part too) and waits until it is gone.
    void Remove();

    // What a thread does for the file: writes it, waits for Remove(), deletes it.
    void Run();

private:
    // Writes the file and tells Written() how it went.
    void Write();

    const AnsiString& text_;
    const UnicodeString fileName_;
    std::mutex mutex_;
    std::condition_variable changed_;
    bool written_ = false, failed_ = false, remove_ = false, done_ = false, elsewhere_ = false;
    UnicodeString error_;
    std::thread thread_;
};

}  // namespace XML
