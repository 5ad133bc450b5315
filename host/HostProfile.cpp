#include "host/HostProfile.h"

namespace host::profile {
namespace detail {

bool gOn = false;
int gDepth = 0;
Totals gTotals;

void AddHost(std::chrono::steady_clock::duration d) {
    gTotals.hostSeconds += std::chrono::duration<double>(d).count();
    ++gTotals.hostCalls;
}

void AddSqlite(std::chrono::steady_clock::duration d) {
    gTotals.sqliteSeconds += std::chrono::duration<double>(d).count();
    ++gTotals.sqliteCalls;
}

}  // namespace detail

void Enable(bool on) { detail::gOn = on; }
bool Enabled() { return detail::gOn; }
void Reset() { detail::gTotals = Totals(); }
Totals Read() { return detail::gTotals; }

}  // namespace host::profile
