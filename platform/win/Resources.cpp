/*
 * Keeps a process-wide list of byte arrays compiled into modules and answers resource look-ups by
 * a linear search of it. Registration, which ZENTA_RESOURCE runs from static initialisers, adds an
 * entry tagged with the module that holds the data. FindResourceW returns a pointer to such an
 * entry as the handle that LoadResource and SizeofResource then read.
 */
#include "platform/win/Resources.h"

#include <mutex>
#include <string>
#include <deque>

#include "platform/win/Kernel32.h"

struct ResourceEntry {
    HMODULE module;
    std::u16string name;  // upper case
    unsigned type;             // 0 for a type by name
    std::u16string typeName;   // upper case
    const unsigned char* data;
    size_t size;
};

namespace {

std::u16string Upper(std::u16string s) {
    for (auto& c : s)
        if (c >= u'a' && c <= u'z') c = static_cast<char16_t>(c - u'a' + u'A');
    return s;
}

// Modules register while they start, possibly from several threads of a loader.
std::mutex& Lock() {
    static std::mutex m;
    return m;
}
// A deque, because push_back leaves its existing elements in place: an HRSRC is a pointer to an
// entry and must survive later registrations.
std::deque<ResourceEntry>& Entries() {
    static std::deque<ResourceEntry> entries;
    return entries;
}

}  // namespace

namespace winres {

bool Register(const unsigned char* data, size_t size, const char16_t* name, unsigned type) {
    std::lock_guard<std::mutex> guard(Lock());
    Entries().push_back({ModuleOfAddress(data), Upper(name), type, std::u16string(), data, size});
    return true;
}

bool RegisterNamed(const unsigned char* data, size_t size, const char16_t* name, const char16_t* typeName) {
    std::lock_guard<std::mutex> guard(Lock());
    Entries().push_back({ModuleOfAddress(data), Upper(name), 0, Upper(typeName), data, size});
    return true;
}

}  // namespace winres

HRSRC FindResourceW(HMODULE module, LPCWSTR name, LPCWSTR type) {
    // Resources by number are not carried; the add-in names all of its own.
    if (!name || !type || IsIntResource(name)) {
        SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
        return nullptr;
    }
    // RT_RCDATA gives wanted 10 and an empty wantedName, as Register stores them; u"wave" gives 0
    // and "WAVE", as RegisterNamed does.
    const unsigned wanted = IsIntResource(type) ? static_cast<unsigned>(reinterpret_cast<uintptr_t>(type)) : 0;
    const std::u16string wantedName = wanted ? std::u16string() : Upper(type);
    const std::u16string upper = Upper(name);
    std::lock_guard<std::mutex> guard(Lock());
    // Tells the two errors apart: a module with this type but another name reports the name as
    // missing.
    bool typeSeen = false;
    for (const ResourceEntry& e : Entries()) {
        if (e.module != module || e.type != wanted || e.typeName != wantedName) continue;
        typeSeen = true;
        if (e.name == upper) return &e;
    }
    SetLastError(typeSeen ? ERROR_RESOURCE_NAME_NOT_FOUND : ERROR_RESOURCE_TYPE_NOT_FOUND);
    return nullptr;
}

HGLOBAL LoadResource(HMODULE, HRSRC resource) { return resource ? resource->data : nullptr; }

DWORD SizeofResource(HMODULE, HRSRC resource) { return resource ? static_cast<DWORD>(resource->size) : 0; }

const void* LockResource(HGLOBAL data) { return data; }
