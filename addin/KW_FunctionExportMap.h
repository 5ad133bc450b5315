// The add-in's entry functions by key: class name, a point, method name.
#pragma once

#include <cstddef>

#include "platform/vcl/UnicodeString.h"

namespace KW {

class CFunctionExportMap {
public:
    // Stores the function under "class.method", replacing an earlier one with that key.
    static void Add(void* entry, const char* className, const char* methodName);
    // The function under the key, or null (also before the first Add).
    static void* Find(const char* className, const char* methodName);
    static bool Exists();
    static size_t Count();
};

template <typename Fn>
void AddEntry(Fn entry, const char* className, const char* methodName) {
    CFunctionExportMap::Add(reinterpret_cast<void*>(entry), className, methodName);
}

}  // namespace KW
