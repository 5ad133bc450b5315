// The grid pack's mask editor: an edit whose text is posted as its edit value. Typing changes
// the text (OnChange at each change); Enter, leaving the editor or a whole text set by a user
// posts it (OnEditValueChanged when it differs from the value posted before) and Enter goes no
// further; Escape takes a changed text back to the posted value. Each typed character goes through OnKeyPress first, where a
// handler may drop it by setting it to 0.
#pragma once

#include "platform/vcl/StdCtrls.h"

class TcxMaskEdit : public TCustomEdit {
    ZENTA_CLASS(TcxMaskEdit, TCustomEdit)
public:
    explicit TcxMaskEdit(TComponent* owner = nullptr);

    UnicodeString EditValue() const { return editValue_; }
    // Posts the text as the edit value.
    void PostEditValue();
    // Text and edit value become the value without reporting a change: the editor starts afresh.
    void Reset(const UnicodeString& value = UnicodeString());

    void KeyDown(WORD& key, TShiftState shift) override;
    void DoExit() override;

    // "type" focuses the editor and types the characters one by one, as the keys would; "set"
    // focuses it, puts in the whole text and posts it.
    void DriverAction(const std::string& verb, const UnicodeString& value) override;

    TNotifyEvent OnEditValueChanged;

private:
    UnicodeString editValue_;
};
