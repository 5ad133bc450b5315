// The platform's input box and input query: a real form (TInputQueryForm) with the prompt, one
// edit field named "Edit" and the buttons "OK" and "Cancel", shown modally, so the UI driver
// answers it as any form (set "Edit", press "OK").
#pragma once

#include "platform/vcl/Forms.h"

class TInputQueryForm : public TForm {
    ZENTA_CLASS(TInputQueryForm, TForm)
public:
    explicit TInputQueryForm(TComponent* owner = nullptr) : TForm(owner) {}
};

// The form both functions show, the value in its edit field; the caller frees it.
TInputQueryForm* CreateInputQueryForm(const UnicodeString& caption, const UnicodeString& prompt,
                                      const UnicodeString& value);
// The text of the field when OK was pressed, the default otherwise.
UnicodeString InputBox(const UnicodeString& caption, const UnicodeString& prompt, const UnicodeString& defaultValue);
// Shows value in the field; true with the field's text in value when OK was pressed, false
// with value unchanged otherwise.
bool InputQuery(const UnicodeString& caption, const UnicodeString& prompt, UnicodeString& value);
