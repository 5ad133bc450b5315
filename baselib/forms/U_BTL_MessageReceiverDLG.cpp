/*
 * Publishes the form under its caption whenever that changes and turns WM_COPYDATA messages into
 * handler calls. Dispatch unpacks such a message, WmCopyData copies the text out and asks the
 * handler, and the result goes back through the message; other messages go to the base form.
 */
#include "baselib/forms/U_BTL_MessageReceiverDLG.h"

#include <string>

TBTL_MessageReceiverDLG* BTL_MessageReceiverDLG = nullptr;

TBTL_MessageReceiverDLG::TBTL_MessageReceiverDLG(TComponent* owner) : TForm(owner) {
    SetName(u"BTL_MessageReceiverDLG");
    SetClientWidth(124);
    SetClientHeight(12);
    GetFont()->SetName(u"Tahoma");
    GetFont()->SetSize(8);
    SetVisible(false);
    SetCaption(u"BTL_MessageReceiverDLG");
}

TBTL_MessageReceiverDLG::~TBTL_MessageReceiverDLG() {
    windowmessages::Withdraw(this);
    // The global is cleared only if it names this instance, so destroying a second receiver leaves
    // it alone.
    if (BTL_MessageReceiverDLG == this) BTL_MessageReceiverDLG = nullptr;
}

void TBTL_MessageReceiverDLG::TextChanged() {
    TForm::TextChanged();
    windowmessages::Publish(this, GetCaption());
}

void TBTL_MessageReceiverDLG::Dispatch(TMessage& message) {
    if (message.Msg != WM_COPYDATA) {
        TForm::Dispatch(message);
        return;
    }
    TWMCopyData copyData;
    copyData.From = reinterpret_cast<HWND>(message.WParam);
    copyData.CopyDataStruct = reinterpret_cast<COPYDATASTRUCT*>(message.LParam);
    // Carried over so that without a handler the message keeps the result it came with.
    copyData.Result = message.Result;
    WmCopyData(copyData);
    message.Result = copyData.Result;
}

void TBTL_MessageReceiverDLG::WmCopyData(TWMCopyData& message) {
    // The block comes from another process: the text ends at its zero or at the byte count,
    // whichever comes first.
    std::u16string text;
    if (const COPYDATASTRUCT* block = message.CopyDataStruct; block && block->lpData) {
        const auto* chars = static_cast<const char16_t*>(block->lpData);
        // The byte count is rounded down to whole characters: 5 bytes give 2.
        size_t count = block->cbData / sizeof(char16_t);
        for (size_t i = 0; i < count && chars[i] != u'\0'; ++i) text += chars[i];
    }
    if (MessageHandler) message.Result = MessageHandler(UnicodeString(text.c_str()));
}
