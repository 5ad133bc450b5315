/*
 * Keeps one current localiser for the whole program and looks texts up in the map it read from the
 * file section named after its locale number. Activating loads the map and takes the slot; later
 * file or locale changes reload only while active.
 */
#include "platform/dx/cxLocalizer.h"

#include "platform/vcl/FileNames.h"
#include "platform/vcl/IniFiles.h"
#include "platform/vcl/SysUtils.h"

namespace {
TcxLocalizer*& CurrentSlot() {
    static TcxLocalizer* current = nullptr;
    return current;
}
}  // namespace

TcxLocalizer::~TcxLocalizer() {
    if (CurrentSlot() == this) CurrentSlot() = nullptr;
}

void TcxLocalizer::SetFileName(const UnicodeString& v) {
    fileName_ = v;
    if (active_) Load();
}

void TcxLocalizer::SetActive(bool v) {
    active_ = v;
    if (v) {
        CurrentSlot() = this;
        Load();
    } else {
        texts_.clear();
        // Only the holder empties the slot, so switching off an already replaced localiser leaves
        // the newer one in force.
        if (CurrentSlot() == this) CurrentSlot() = nullptr;
    }
}

void TcxLocalizer::SetLocale(int v) {
    locale_ = v;
    if (active_) Load();
}

void TcxLocalizer::Load() {
    texts_.clear();
    if (fileName_.IsEmpty() || !FileExists(fileName_)) return;
    TMemIniFile ini(fileName_);
    UnicodeString section = IntToStr(locale_);
    // Ids are upper-cased here and in Translate, so letter case doesn't matter.
    for (const UnicodeString& key : ini.KeyNames(section)) texts_[key.UpperCase()] = ini.ReadString(section, key, u"");
}

TcxLocalizer* TcxLocalizer::Current() { return CurrentSlot(); }

UnicodeString TcxLocalizer::Translate(const UnicodeString& id, const UnicodeString& fallback) {
    TcxLocalizer* l = CurrentSlot();
    if (!l) return fallback;
    auto it = l->texts_.find(id.UpperCase());
    return it == l->texts_.end() ? fallback : it->second;
}
