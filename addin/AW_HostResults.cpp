/*
 * Ties the three collection proxies to their host halves and makes them known to the host during
 * static initialisation. A constructor stores the handle from NewLink or the one it was given, and
 * the destructor returns it through DelLink of the same host class. The host can also create and
 * delete the proxies through the entries and factories registered here.
 */
#include "addin/AW_HostResults.h"

namespace AW {
namespace {

KW::CHostFunction<NewLinkFn> gResultsNew("CResults", "NewLink");
KW::CHostFunction<DelLinkFn> gResultsDel("CResults", "DelLink");
KW::CHostFunction<NewLinkFn> gTransfersNew("CTransfers", "NewLink");
KW::CHostFunction<DelLinkFn> gTransfersDel("CTransfers", "DelLink");
KW::CHostFunction<NewLinkFn> gValuesNew("CValues", "NewLink");
KW::CHostFunction<DelLinkFn> gValuesDel("CValues", "DelLink");

int32_t ResultsGetVersion(void*) { return 1; }

// The host handle that the given proxy holds.
int32_t GetTransferBuffer(intptr_t, const CResults* results) { return results ? results->hostHandle : 0; }

// NewObject wraps a handle the host already has, while the registered factory passes create as
// true and so asks for a new half when its value is 0.
void Enter() {
    static bool done = false;
    if (done) return;
    done = true;
    GProxyEntries<CResults>::Enter("CResults", true);
    KW::AddEntry(&ResultsGetVersion, "CResults", "GetVersion");
    KW::AddEntry(&GetTransferBuffer, "CResults", "GetTransferBuffer");
    GProxyEntries<CTransfers>::Enter("CTransfers", true);
    GProxyEntries<CValues>::Enter("CValues", true);
    CRegisteredClass::Register("AW::CResults", &GProxyEntries<CResults>::Factory);
    CRegisteredClass::Register("AW::CTransfers", &GProxyEntries<CTransfers>::Factory);
    CRegisteredClass::Register("AW::CValues", &GProxyEntries<CValues>::Factory);
}

[[maybe_unused]] const bool kEntered = (Enter(), true);

}  // namespace

// Handle 0 with create false leaves the proxy unbound, and its destructor then makes no host call.
CResults::CResults(int handle, bool create) : hostHandle(BindHostHalf(gResultsNew, handle, create, this)) {}
CResults::~CResults() { ReleaseHostHalf(gResultsDel, hostHandle); }
CTransfers::CTransfers(int handle, bool create) : hostHandle(BindHostHalf(gTransfersNew, handle, create, this)) {}
CTransfers::~CTransfers() { ReleaseHostHalf(gTransfersDel, hostHandle); }
CValues::CValues(int handle, bool create) : hostHandle(BindHostHalf(gValuesNew, handle, create, this)) {}
CValues::~CValues() { ReleaseHostHalf(gValuesDel, hostHandle); }

}  // namespace AW
