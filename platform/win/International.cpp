#include "platform/win/International.h"

#include <mutex>

namespace {

std::mutex& Guard() {
    static std::mutex m;
    return m;
}

RegionalSettings& Current() {
    static RegionalSettings s;
    return s;
}

}  // namespace

RegionalSettings DefaultRegionalSettings() { return RegionalSettings{}; }

RegionalSettings GetRegionalSettings() {
    std::lock_guard<std::mutex> lock(Guard());
    return Current();
}

void SetRegionalSettings(const RegionalSettings& settings) {
    std::lock_guard<std::mutex> lock(Guard());
    Current() = settings;
}

void ResetRegionalSettings() { SetRegionalSettings(DefaultRegionalSettings()); }
