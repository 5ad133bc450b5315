#include "xml/XML_ScratchFile.h"

#include <exception>
#include <system_error>

#include "platform/vcl/Exceptions.h"
#include "xml/XML_DLG_XMLReadWriter.h"

namespace XML {

CScratchFile::CScratchFile(const AnsiString& text, const UnicodeString& fileName) : fileName_(fileName) {
    try {
        thread_ = std::thread([this, &text] {
            Write(text);
            std::unique_lock<std::mutex> lock(mutex_);
            changed_.wait(lock, [this] { return remove_; });
            lock.unlock();
            TDLG_XMLReadWriter::DeleteFileForced(fileName_);
        });
    } catch (const std::system_error&) {
        // No thread to be had: the file is written here and now, and deleted here too.
        Write(text);
    }
}

CScratchFile::~CScratchFile() {
    Remove();
}

void CScratchFile::Write(const AnsiString& text) {
    UnicodeString error;
    bool failed = true;
    try {
        TDLG_XMLReadWriter::SaveTextToFile(text, fileName_);
        failed = false;
    } catch (const Exception& e) {
        error = e.Message;
    } catch (const std::exception& e) {
        error = UnicodeString::FromUtf8(e.what());
    }
    std::lock_guard<std::mutex> lock(mutex_);
    written_ = true;
    failed_ = failed;
    error_ = std::move(error);
    changed_.notify_all();
}

bool CScratchFile::Written() {
    std::unique_lock<std::mutex> lock(mutex_);
    changed_.wait(lock, [this] { return written_; });
    return !failed_;
}

void CScratchFile::Remove() {
    if (thread_.joinable()) {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            remove_ = true;
        }
        changed_.notify_all();
        thread_.join();
    } else if (!remove_) {
        remove_ = true;
        TDLG_XMLReadWriter::DeleteFileForced(fileName_);
    }
}

}  // namespace XML
