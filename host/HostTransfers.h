// The host halves of transfer streams and result containers.
#pragma once

namespace host {

// "CStdTransferInStream", "AStdStreambuf", "CResults", "CTransfers" and "CValues".
void RegisterTransferMethods();

}  // namespace host
