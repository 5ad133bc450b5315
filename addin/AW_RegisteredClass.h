// The classes the add-in hands to the host, each with its factory, in registration order.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <string>

namespace AW {

using ClassFactory = void* (*)(intptr_t value);

struct CRegisteredClass {
    std::string className;  // qualified type name, e.g. "VARN_M::CAddIn"
    ClassFactory factory = nullptr;

    // Appends one class, creating the registry when needed.
    static void Register(const char* className, ClassFactory factory);
};

using CRegisteredClasses = std::deque<CRegisteredClass>;

// Hands the registry over (null when none exists or it was handed over already).
std::unique_ptr<CRegisteredClasses> TakeRegisteredClasses();
// Entries still waiting to be handed to the host.
size_t PendingRegisteredClasses();

}  // namespace AW
