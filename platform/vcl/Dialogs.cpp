#include "platform/vcl/Dialogs.h"

#include <algorithm>
#include <memory>

#include "platform/ui/UiDriver.h"
#include "platform/vcl/StdCtrls.h"

namespace {

struct ButtonInfo {
    TMsgDlgBtn button;
    const char16_t* name;
    const char16_t* caption;
    TModalResult result;
};

const ButtonInfo kButtons[] = {
    {mbYes, u"Yes", u"&Yes", mrYes},           {mbNo, u"No", u"&No", mrNo},
    {mbOK, u"OK", u"OK", mrOk},                {mbCancel, u"Cancel", u"Cancel", mrCancel},
    {mbAbort, u"Abort", u"&Abort", mrAbort},   {mbRetry, u"Retry", u"&Retry", mrRetry},
    {mbIgnore, u"Ignore", u"&Ignore", mrIgnore}, {mbAll, u"All", u"&All", mrAll},
    {mbNoToAll, u"NoToAll", u"N&o to All", mrNoToAll}, {mbYesToAll, u"YesToAll", u"Yes to &All", mrYesToAll},
    {mbHelp, u"Help", u"&Help", mrHelp},       {mbClose, u"Close", u"&Close", mrClose},
};

const char16_t* TypeCaption(TMsgDlgType type) {
    switch (type) {
        case mtWarning: return u"Warning";
        case mtError: return u"Error";
        case mtInformation: return u"Information";
        case mtConfirmation: return u"Confirm";
        default: return u"";
    }
}

}  // namespace

TMessageForm* CreateMessageDialog(const UnicodeString& text, TMsgDlgType type, TMsgDlgButtons buttons) {
    auto form = std::make_unique<TMessageForm>(nullptr);
    form->SetType(type);
    form->SetBorderStyle(bsDialog);
    form->SetPosition(poScreenCenter);
    form->SetCaption(type == mtCustom && Application ? Application->GetTitle() : UnicodeString(TypeCaption(type)));
    auto* message = new TLabel(form.get());
    message->SetName(u"Message");
    message->SetParent(form.get());
    message->SetBounds(12, 12, 0, 0);
    message->SetCaption(text);
    int left = 12, top = message->GetTop() + message->GetHeight() + 16;
    bool first = true;
    TButton* cancel = nullptr;
    for (const auto& b : kButtons) {
        if (!buttons.Contains(b.button)) continue;
        auto* button = new TButton(form.get());
        button->SetName(b.name);
        button->SetParent(form.get());
        button->SetCaption(b.caption);
        button->SetModalResult(b.result);
        button->SetBounds(left, top, 75, 25);
        left += 75 + 8;
        if (first) button->SetDefault(true);
        first = false;
        if (b.button == mbCancel || (b.button == mbNo && !buttons.Contains(mbCancel))) cancel = button;
    }
    if (cancel) cancel->SetCancel(true);
    int width = std::max(left + 4, message->GetLeft() + message->GetWidth() + 12);
    form->SetClientWidth(width);
    form->SetClientHeight(top + 25 + 12);
    return form.release();
}

int MessageDlg(const UnicodeString& text, TMsgDlgType type, TMsgDlgButtons buttons, int helpContext) {
    std::unique_ptr<TMessageForm> form(CreateMessageDialog(text, type, buttons));
    form->SetHelpContext(helpContext);
    return form->ShowModal();
}

bool TOpenDialog::Execute() {
    ui::FileDialogRequest r;
    r.save = save_;
    r.title = Title;
    r.filter = Filter;
    r.initialDir = InitialDir;
    r.fileName = FileName;
    r.mustExist = !save_ && Options.Contains(ofFileMustExist);
    if (!ui::AskFile(r)) return false;
    FileName = r.fileName;
    return true;
}
