// An invisible form that receives texts other processes send it as copy-data messages and hands
// each to its handler; the handler's answer goes back to the sender. Other processes find it by
// its caption.
#pragma once

#include <functional>

#include "platform/vcl/Forms.h"
#include "platform/vcl/WindowMessages.h"

struct TWMCopyData {
    UINT Msg = WM_COPYDATA;
    HWND From = nullptr;
    COPYDATASTRUCT* CopyDataStruct = nullptr;
    LRESULT Result = 0;
};

class TBTL_MessageReceiverDLG : public TForm {
    ZENTA_CLASS(TBTL_MessageReceiverDLG, TForm)
public:
    explicit TBTL_MessageReceiverDLG(TComponent* owner = nullptr);
    ~TBTL_MessageReceiverDLG() override;

    void Dispatch(TMessage& message) override;
    void WmCopyData(TWMCopyData& message);

    // Takes the received text and answers the sender's result; empty after construction.
    std::function<int(const UnicodeString&)> MessageHandler;

protected:
    // Another caption is another name to be found by.
    void TextChanged() override;
};

extern TBTL_MessageReceiverDLG* BTL_MessageReceiverDLG;
