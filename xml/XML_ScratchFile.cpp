#include "xml/XML_ScratchFile.h"

#include <unistd.h>

#include <atomic>
#include <exception>
#include <system_error>

#include "platform/vcl/Exceptions.h"
#include "xml/XML_DLG_XMLReadWriter.h"

namespace XML {
namespace {

// The thread that writes and deletes the scratch files, one file at a time.
class CWorker {
public:
    // Hands the file over; false when the worker is busy or cannot be had.
    bool Take(CScratchFile* file) {
        // A child forked while the worker held the lock would wait for it for ever.
        const pid_t owner = owner_.load();
        if (owner != 0 && owner != getpid()) return false;
        std::lock_guard<std::mutex> lock(mutex_);
        if (file_ != nullptr || !Running()) return false;
        file_ = file;
        wake_.notify_one();
        return true;
    }

    ~CWorker() {
        if (!thread_.joinable()) return;
        if (owner_ != getpid()) {
            // A forked child has the object but not the thread.
            thread_.detach();
            return;
        }
        {
            std::lock_guard<std::mutex> lock(mutex_);
            stop_ = true;
        }
        wake_.notify_one();
        thread_.join();
    }

private:
    // Starts the thread on first use; a child forked after that has none and goes without.
    bool Running() {
        if (thread_.joinable()) return owner_ == getpid();
        try {
            thread_ = std::thread([this] { Loop(); });
            owner_ = getpid();
            return true;
        } catch (const std::system_error&) {
            return false;
        }
    }

    void Loop() {
        std::unique_lock<std::mutex> lock(mutex_);
        for (;;) {
            wake_.wait(lock, [this] { return stop_ || file_ != nullptr; });
            if (file_ == nullptr) return;
            CScratchFile* file = file_;
            lock.unlock();
            file->Run();  // the file may be gone once this returns
            lock.lock();
            file_ = nullptr;
        }
    }

    std::mutex mutex_;
    std::condition_variable wake_;
    CScratchFile* file_ = nullptr;
    bool stop_ = false;
    std::atomic<pid_t> owner_{0};
    std::thread thread_;
};

CWorker& Worker() {
    static CWorker worker;
    return worker;
}

}  // namespace

CScratchFile::CScratchFile(const AnsiString& text, const UnicodeString& fileName) : text_(text), fileName_(fileName) {
    elsewhere_ = true;
    if (Worker().Take(this)) return;
    try {
        thread_ = std::thread([this] { Run(); });
    } catch (const std::system_error&) {
        // No thread to be had: the file is written here and now, and deleted here too.
        elsewhere_ = false;
        Write();
    }
}

CScratchFile::~CScratchFile() {
    Remove();
}

void CScratchFile::Run() {
    Write();
    {
        std::unique_lock<std::mutex> lock(mutex_);
        changed_.wait(lock, [this] { return remove_; });
    }
    TDLG_XMLReadWriter::DeleteFileForced(fileName_);
    std::lock_guard<std::mutex> lock(mutex_);
    done_ = true;
    changed_.notify_all();
}

void CScratchFile::Write() {
    UnicodeString error;
    bool failed = true;
    try {
        TDLG_XMLReadWriter::SaveTextToFile(text_, fileName_);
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
    if (elsewhere_) {
        std::unique_lock<std::mutex> lock(mutex_);
        remove_ = true;
        changed_.notify_all();
        changed_.wait(lock, [this] { return done_; });
        lock.unlock();
        if (thread_.joinable()) thread_.join();
    } else if (!remove_) {
        remove_ = true;
        TDLG_XMLReadWriter::DeleteFileForced(fileName_);
    }
}

}  // namespace XML
