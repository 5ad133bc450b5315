/*
 * Builds the message dialog as an ordinary form and passes file questions to the UI driver.
 * CreateMessageDialog goes through one button table, placing a button for each member of the
 * requested set, and sizes the form around the text and the row. MessageDlg shows that form
 * modally and returns its result. TOpenDialog::Execute copies its properties into a request and
 * takes back only the file name.
 */
#include "platform/vcl/Dialogs.h"

#include <algorithm>
#include <memory>

#include "platform/ui/PlatformTexts.h"
#include "platform/ui/UiDriver.h"
#include "platform/vcl/StdCtrls.h"

namespace {

struct ButtonInfo {
    TMsgDlgBtn button;
    const char16_t* name;
    ui::PlatformText caption;
    TModalResult result;
};

using ui::PlatformText;

// The order here is the order on screen from left to right, and it also decides the default
// button, whatever order the caller's set was written in.
const ButtonInfo kButtons[] = {
    {mbYes, u"Yes", PlatformText::Yes, mrYes},
    {mbNo, u"No", PlatformText::No, mrNo},
    {mbOK, u"OK", PlatformText::OK, mrOk},
    {mbCancel, u"Cancel", PlatformText::Cancel, mrCancel},
    {mbAbort, u"Abort", PlatformText::Abort, mrAbort},
    {mbRetry, u"Retry", PlatformText::Retry, mrRetry},
    {mbIgnore, u"Ignore", PlatformText::Ignore, mrIgnore},
    {mbAll, u"All", PlatformText::All, mrAll},
    {mbNoToAll, u"NoToAll", PlatformText::NoToAll, mrNoToAll},
    {mbYesToAll, u"YesToAll", PlatformText::YesToAll, mrYesToAll},
    {mbHelp, u"Help", PlatformText::Help, mrHelp},
    {mbClose, u"Close", PlatformText::Close, mrClose},
};

UnicodeString TypeCaption(TMsgDlgType type) {
    switch (type) {
        case mtWarning: return ui::Text(PlatformText::Warning);
        case mtError: return ui::Text(PlatformText::Error);
        case mtInformation: return ui::Text(PlatformText::Information);
        case mtConfirmation: return ui::Text(PlatformText::Confirm);
        default: return UnicodeString();
    }
}

}  // namespace

TMessageForm* CreateMessageDialog(const UnicodeString& text, TMsgDlgType type, TMsgDlgButtons buttons) {
    auto form = std::make_unique<TMessageForm>(nullptr);
    form->SetType(type);
    form->SetBorderStyle(bsDialog);
    form->SetPosition(poScreenCenter);
    // A custom message carries the application's title; without an Application object it gets the
    // empty caption TypeCaption returns for that type.
    form->SetCaption(type == mtCustom && Application ? Application->GetTitle() : TypeCaption(type));
    auto* message = new TLabel(form.get());
    message->SetName(u"Message");
    message->SetParent(form.get());
    message->SetBounds(12, 12, 0, 0);
    message->SetCaption(text);
    // Read after the caption is set, because the label was given zero width and height and the
    // buttons go below its text.
    int left = 12, top = message->GetTop() + message->GetHeight() + 16;
    bool first = true;
    TButton* cancel = nullptr;
    for (const auto& b : kButtons) {
        if (!buttons.Contains(b.button)) continue;
        auto* button = new TButton(form.get());
        button->SetName(b.name);
        button->SetParent(form.get());
        button->SetCaption(ui::Text(b.caption));
        button->SetModalResult(b.result);
        button->SetBounds(left, top, 75, 25);
        left += 75 + 8;
        if (first) button->SetDefault(true);
        first = false;
        // Picks the button that answers Escape: Cancel if present, otherwise No. Yes/No uses No;
        // Yes/No/Cancel uses Cancel.
        if (b.button == mbCancel || (b.button == mbNo && !buttons.Contains(mbCancel))) cancel = button;
    }
    if (cancel) cancel->SetCancel(true);
    // left already lies 8 past the last button, so 4 more makes a right margin of 12. A wider text
    // wins.
    int width = std::max(left + 4, message->GetLeft() + message->GetWidth() + 12);
    form->SetClientWidth(width);
    form->SetClientHeight(top + 25 + 12);
    // Until here the unique_ptr frees the half-built form if a step throws; now the caller owns
    // it.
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
    // Only opening can demand an existing file; a save dialog ignores the option.
    r.mustExist = !save_ && Options.Contains(ofFileMustExist);
    // When no file is chosen, FileName keeps its earlier value.
    if (!ui::AskFile(r)) return false;
    FileName = r.fileName;
    return true;
}
