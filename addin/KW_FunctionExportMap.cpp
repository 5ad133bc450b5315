/*
 * Keeps one table for the whole library from "class.method" to an entry's address; the first Add
 * creates it, and Find and Count cope with its absence.
 */
#include "addin/KW_FunctionExportMap.h"

#include <map>
#include <memory>

namespace KW {
namespace {

using Map = std::map<std::u16string, void*>;

// Owns the map for the life of the library; static finalization destroys it and clears the
// existence flag.
struct Holder {
    std::unique_ptr<Map> map;
    bool exists = false;
    ~Holder() {
        map.reset();
        exists = false;
    }
};

Holder& TheHolder() {
    // Built on first use, so an Add from another unit's static initialiser finds it ready,
    // whatever order the units start in.
    static Holder h;
    return h;
}

// A null name counts as empty: class "A" with a null method gives "A.". Add and Find must both
// build keys here, or lookups would miss.
std::u16string Key(const char* className, const char* methodName) {
    return UnicodeString(className ? className : "").str() + u"." + UnicodeString(methodName ? methodName : "").str();
}

}  // namespace

void CFunctionExportMap::Add(void* entry, const char* className, const char* methodName) {
    Holder& h = TheHolder();
    if (!h.map) {
        h.map = std::make_unique<Map>();
        h.exists = true;
    }
    (*h.map)[Key(className, methodName)] = entry;
}

void* CFunctionExportMap::Find(const char* className, const char* methodName) {
    Holder& h = TheHolder();
    if (!h.exists || !h.map) return nullptr;
    auto it = h.map->find(Key(className, methodName));
    return it == h.map->end() ? nullptr : it->second;
}

bool CFunctionExportMap::Exists() { return TheHolder().exists; }

size_t CFunctionExportMap::Count() {
    Holder& h = TheHolder();
    return h.map ? h.map->size() : 0;
}

}  // namespace KW
