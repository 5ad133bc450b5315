// The grid pack's mask editor: an edit whose text is posted as its edit value. Typing changes
// the text (OnChange at each change); Enter, leaving the editor or a whole text set by a user
// posts it (OnEditValueChanged when it differs from the value posted before) and Enter goes no
// further; Escape takes a changed text back to the posted value. Each typed character goes through OnKeyPress first, where a
// handler may drop it by setting it to 0.
#pragma once

#include <vector>

#include "platform/vcl/DB.h"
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

// A column of the list that a lookup combo box drops down.
struct TcxLookupComboBoxListColumn {
    UnicodeString Caption;
    UnicodeString FieldName;
};

// The grid pack's lookup combo box: it drops down the rows of its list source's data set, each
// shown by the field of its first list column; choosing a row makes the row's key field the edit
// value and its shown text the box's text, then reports the change (OnChange). OnPopup runs
// before the list drops down and may fill the list source anew.
class TcxLookupComboBox : public TComboBox {
    ZENTA_CLASS(TcxLookupComboBox, TComboBox)
public:
    explicit TcxLookupComboBox(TComponent* owner = nullptr);
    ~TcxLookupComboBox() override;

    TDataSource* GetListSource() const { return listSource_; }
    void SetListSource(TDataSource* v);
    UnicodeString KeyFieldNames;
    std::vector<TcxLookupComboBoxListColumn> ListColumns;
    int DropDownWidth = 0;
    bool DropDownSizeable = false;
    // The chosen row's key; Null when none is chosen.
    Variant EditValue() const { return editValue_; }

    // The items anew from the list source's rows (none without a source, an open data set or a
    // list column).
    void RefreshItems();
    // What opening the list does: OnPopup, then the items anew.
    void DropDown();
    // "choose" opens the list, then chooses a row by its shown text or 0-based number.
    void DriverAction(const std::string& verb, const UnicodeString& value) override;
    // The name, the caption of the list column, the items with the chosen one in brackets.
    UnicodeString Describe() const override;

    TNotifyEvent OnPopup;

protected:
    void Chosen() override;
    void Notification(TComponent* component, TOperation operation) override;

private:
    TDataSource* listSource_ = nullptr;
    std::vector<Variant> keys_;
    Variant editValue_;
};
