/*
 * Reaches the host's functions through the link's GetFunction pointer and words the error for a
 * missing one.
 */
#include "addin/KW_HostFunction.h"

#include "addin/AW_HostLink.h"

namespace KW {

bool HostIsBound() {
    AddInLink* link = AW::HostLink();
    // Tests each pointer before following it, so a partly filled link counts as unbound.
    return link && link->hostFunctions && link->hostFunctions->GetFunction;
}

void* LookupHostFunction(const char* className, const char* methodName) {
    if (!HostIsBound()) return nullptr;
    return AW::HostLink()->hostFunctions->GetFunction(className, methodName);
}

UnicodeString MissingHostFunctionText(const char* className, const char* methodName) {
    // Separates the two causes of a null lookup.
    if (!HostIsBound())
        return UnicodeString("the add-in is not bound to a host, so it cannot call ") + className + "." + methodName;
    return UnicodeString("the host does not offer the function ") + className + "." + methodName;
}

}  // namespace KW
