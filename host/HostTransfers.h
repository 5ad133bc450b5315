// The host halves of transfer streams, result containers and the installation-tester module.
#pragma once

#include <cstdint>
#include <map>
#include <utility>

#include "host/HostObjects.h"
#include "platform/vcl/UnicodeString.h"

namespace host {

// What an installation-tester module handed to its host half.
struct TesterHalf : HostObject {
    std::map<int, std::pair<UnicodeString, UnicodeString>> extraFields;  // number: caption, second caption
    std::map<int, UnicodeString> fieldValues;
    int valueGroups = 0;
    int results = 0;
};

// A new host half of an installation-tester module for the proxy; its handle.
int32_t NewTesterHalf(void* proxy);

// "CStdTransferInStream", "AStdStreambuf", "CResults", "CTransfers", "CValues" and the
// methods of "CM_PwrInstTester".
void RegisterTransferMethods();

}  // namespace host
