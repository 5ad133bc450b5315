/*
 * Finds a sound as a host file or a module resource, logs the request, and hands the file to an
 * external player process. One shared Player owns the child process and, for asynchronous sounds,
 * the thread that waits for it; starting a sound first stops the previous one. Its mutex guards
 * the process id and the two flags, while the call log has a lock of its own. Requests are logged
 * before anything plays, so the log fills even when no player is configured.
 */
#include "platform/win/Mmsystem.h"

#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <thread>

#include "platform/win/CodePage.h"
#include "platform/win/DriveMap.h"
#include "platform/win/Resources.h"

extern char** environ;

namespace sound {
namespace {

std::mutex& LogLock() {
    static std::mutex m;
    return m;
}

std::vector<Call>& Log() {
    static std::vector<Call> log;
    return log;
}

const char* PlayerProgram() {
    const char* program = std::getenv("ZENTA_SOUND_COMMAND");
    return program && *program ? program : nullptr;
}

// The one sound that plays, as the platform plays one sound per process at a time.
class Player {
public:
    // The thread must be joined before its std::thread member is destroyed, or the program would
    // be terminated.
    ~Player() { Stop(); }

    bool Playing() {
        std::lock_guard<std::mutex> lock(m_);
        return playing_;
    }

    void Start(const std::string& program, const std::string& file, bool temporary, bool loop, bool async) {
        // Stop joins the old thread, so thread_ is free to be assigned and the old run can't clear
        // playing_ after it is set below.
        Stop();
        {
            std::lock_guard<std::mutex> lock(m_);
            playing_ = true;
        }
        if (async) {
            thread_ = std::thread([this, program, file, temporary, loop] { Run(program, file, temporary, loop); });
        } else {
            // A synchronous sound runs on the caller's thread and never loops, since the call
            // would otherwise not return by itself.
            Run(program, file, temporary, false);
        }
    }

    // Sets the flag, ends the child, wakes a loop that is pausing, then joins. The lock is
    // released before the join because Run needs it to finish.
    void Stop() {
        {
            std::lock_guard<std::mutex> lock(m_);
            stopping_ = true;
            if (pid_ > 0) ::kill(pid_, SIGTERM);
        }
        wake_.notify_all();
        if (thread_.joinable()) thread_.join();
        std::lock_guard<std::mutex> lock(m_);
        // Cleared only after the join, so the old run sees the request and the next one can start.
        stopping_ = false;
    }

private:
    void Run(const std::string& program, const std::string& file, bool temporary, bool loop) {
        for (;;) {
            pid_t pid = 0;
            {
                std::lock_guard<std::mutex> lock(m_);
                char* argv[] = {const_cast<char*>(program.c_str()), const_cast<char*>(file.c_str()), nullptr};
                // The check, the spawn and the storing of pid_ share one lock, so Stop either
                // finds a process to signal or prevents the spawn.
                if (stopping_ || posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv, environ) != 0) break;
                pid_ = pid;
            }
            // The pause counts from the start: a player that ran 50 ms waits another 150, one that
            // ran over 200 ms restarts at once.
            auto started = std::chrono::steady_clock::now();
            int status = 0;
            while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
            }
            std::unique_lock<std::mutex> lock(m_);
            pid_ = 0;
            if (!loop || stopping_) break;
            // A player that ends at once must not be started again and again without pause.
            wake_.wait_until(lock, started + std::chrono::milliseconds(200), [this] { return stopping_; });
            if (stopping_) break;
        }
        // Removed only after the last round, because a looping sound plays the same file again.
        if (temporary) ::unlink(file.c_str());
        std::lock_guard<std::mutex> lock(m_);
        playing_ = false;
    }

    std::mutex m_;
    std::condition_variable wake_;
    std::thread thread_;
    // 0 while no child runs, which keeps Stop from signalling.
    pid_t pid_ = 0;
    bool stopping_ = false;
    bool playing_ = false;
};

Player& ThePlayer() {
    static Player player;
    return player;
}

void Record(const Call& call) {
    std::lock_guard<std::mutex> lock(LogLock());
    Log().push_back(call);
}

// The resource's bytes in a temporary file of the host; empty when that fails.
std::string TemporaryCopy(const void* data, DWORD size) {
    std::string name = (std::filesystem::temp_directory_path() / "zenta-sound-XXXXXX.wav").string();
    // The 4 is the length of ".wav", which must follow the X characters that mkstemps replaces in
    // name.
    int fd = ::mkstemps(name.data(), 4);
    if (fd < 0) return std::string();
    const char* p = static_cast<const char*>(data);
    size_t done = 0;
    // write may take only part of the data, so it continues from where the last one ended.
    while (done < size) {
        ssize_t n = ::write(fd, p + done, size - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        done += static_cast<size_t>(n);
    }
    ::close(fd);
    if (done != size) {
        ::unlink(name.c_str());
        return std::string();
    }
    return name;
}

}  // namespace

std::vector<Call> Recorded() {
    std::lock_guard<std::mutex> lock(LogLock());
    return Log();
}

void ClearRecorded() {
    std::lock_guard<std::mutex> lock(LogLock());
    Log().clear();
}

void StopAll() { ThePlayer().Stop(); }

}  // namespace sound

BOOL PlaySoundW(LPCWSTR name, HMODULE module, DWORD flags) {
    sound::Call call{name ? std::u16string(name) : std::u16string(), module, flags, false};
    if (!name) {
        sound::Record(call);
        sound::StopAll();
        return TRUE;
    }
    // Such a call gives way to the sound playing now: it is logged with found still false and
    // looks nothing up.
    if ((flags & SND_NOSTOP) && sound::ThePlayer().Playing()) {
        sound::Record(call);
        return FALSE;
    }
    std::string file;
    bool temporary = false;
    const void* data = nullptr;
    DWORD size = 0;
    // SND_RESOURCE has two bits, and both must be set; 0x0004 alone goes down the file path.
    if ((flags & SND_RESOURCE) == SND_RESOURCE) {
        HRSRC resource = FindResourceW(module, name, u"WAVE");
        if (resource) {
            data = LockResource(LoadResource(module, resource));
            size = SizeofResource(module, resource);
            call.found = true;
        }
    } else {
        file = drivemap::ToHost(name);
        struct stat st;
        call.found = !file.empty() && ::stat(file.c_str(), &st) == 0 && S_ISREG(st.st_mode);
    }
    sound::Record(call);
    if (!call.found) return FALSE;
    const char* program = sound::PlayerProgram();
    // Without a player the call still succeeds, since the sound was found.
    if (!program) return TRUE;
    if (data) {
        file = sound::TemporaryCopy(data, size);
        temporary = true;
        if (file.empty()) return FALSE;
    }
    sound::ThePlayer().Start(program, file, temporary, (flags & SND_LOOP) != 0, (flags & SND_ASYNC) != 0);
    return TRUE;
}
