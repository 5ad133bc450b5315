/*
 * Builds a small modal form around one edit field and hands its text back. InputBox calls
 * InputQuery, which gets its form from CreateInputQueryForm, shows it and looks the field up again
 * by the name "Edit", so that name must match in both places.
 */
#include "platform/vcl/InputDialogs.h"

#include <algorithm>
#include <memory>

#include "platform/vcl/StdCtrls.h"

namespace {

TButton* AddButton(TForm* form, const char16_t* name, const char16_t* caption, TModalResult result, int left,
                   int top) {
    auto* button = new TButton(form);
    button->SetName(name);
    button->SetParent(form);
    button->SetCaption(caption);
    button->SetModalResult(result);
    button->SetBounds(left, top, 75, 25);
    return button;
}

}  // namespace

TInputQueryForm* CreateInputQueryForm(const UnicodeString& caption, const UnicodeString& prompt,
                                      const UnicodeString& value) {
    // Held by a unique_ptr until release, so a throw while the controls are made frees the form.
    auto form = std::make_unique<TInputQueryForm>(nullptr);
    form->SetBorderStyle(bsDialog);
    form->SetPosition(poScreenCenter);
    form->SetCaption(caption);
    auto* label = new TLabel(form.get());
    label->SetName(u"Prompt");
    label->SetParent(form.get());
    label->SetBounds(8, 8, 0, 0);
    label->SetCaption(prompt);
    auto* edit = new TEdit(form.get());
    edit->SetName(u"Edit");
    edit->SetParent(form.get());
    // Measured after the caption is set, so a long prompt widens the form. With a prompt of 100
    // the width is 233 and right is 241, which puts OK at 83, Cancel at 166 and the client width
    // at 249.
    int width = std::max(233, label->GetWidth());
    edit->SetBounds(8, label->GetTop() + label->GetHeight() + 4, width, 21);
    edit->SetText(value);
    edit->SelectAll();
    int top = edit->GetTop() + edit->GetHeight() + 12;
    int right = 8 + width;
    AddButton(form.get(), u"OK", u"OK", mrOk, right - 75 - 8 - 75, top)->SetDefault(true);
    AddButton(form.get(), u"Cancel", u"Cancel", mrCancel, right - 75, top)->SetCancel(true);
    form->SetActiveControl(edit);
    form->SetClientWidth(right + 8);
    form->SetClientHeight(top + 25 + 8);
    return form.release();
}

bool InputQuery(const UnicodeString& caption, const UnicodeString& prompt, UnicodeString& value) {
    std::unique_ptr<TInputQueryForm> form(CreateInputQueryForm(caption, prompt, value));
    if (form->ShowModal() != mrOk) return false;
    auto* edit = dynamic_cast<TEdit*>(form->FindComponent(u"Edit"));
    if (edit) value = edit->GetText();
    return edit != nullptr;
}

UnicodeString InputBox(const UnicodeString& caption, const UnicodeString& prompt, const UnicodeString& defaultValue) {
    UnicodeString value = defaultValue;
    // The answer is not needed: after Cancel, value still holds the default.
    InputQuery(caption, prompt, value);
    return value;
}
