// Proxies of the host's result, transfer and value collections.
#pragma once

#include "addin/AW_HostProxy.h"

namespace AW {

// Copying is deleted in these three classes because two proxies with one handle would release it
// twice.
class CResults {
public:
    CResults(int hostHandle = 0, bool create = true);
    ~CResults();
    CResults(const CResults&) = delete;
    CResults& operator=(const CResults&) = delete;
    // Nonzero means that the destructor releases this handle, even one passed in by the caller;
    // DelObject clears it first to prevent that.
    int hostHandle = 0;
};

class CTransfers {
public:
    CTransfers(int hostHandle = 0, bool create = true);
    ~CTransfers();
    CTransfers(const CTransfers&) = delete;
    CTransfers& operator=(const CTransfers&) = delete;
    int hostHandle = 0;
};

class CValues {
public:
    CValues(int hostHandle = 0, bool create = true);
    ~CValues();
    CValues(const CValues&) = delete;
    CValues& operator=(const CValues&) = delete;
    int hostHandle = 0;
};

}  // namespace AW
