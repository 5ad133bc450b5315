// A program that restarts itself once: the first run notes "first", restarts and notes whether
// the application was asked to end; the run started by the restart notes "restarted" with the
// number of its arguments. The marker file comes from ZENTA_RESTART_MARK.
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "baselib/system/Btl_sys_utilities.h"
#include "platform/vcl/Exceptions.h"
#include "platform/vcl/Forms.h"

int main(int argc, char**) {
    const char* mark = std::getenv("ZENTA_RESTART_MARK");
    if (!mark || !*mark) return 2;
    if (std::filesystem::exists(mark)) {
        std::ofstream(mark, std::ios::app) << "restarted " << argc - 1 << "\n";
        return 0;
    }
    std::ofstream(mark) << "first\n";
    try {
        BTL::RestartApplication();
    } catch (const Exception&) {
        std::ofstream(mark, std::ios::app) << "failed\n";
        return 1;
    }
    std::ofstream(mark, std::ios::app) << (Application->Terminated() ? "terminated\n" : "running\n");
    return 0;
}
