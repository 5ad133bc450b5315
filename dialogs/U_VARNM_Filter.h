// The installation choice of the imports: one checked line per installation of a data set.
#pragma once

#include <vector>

#include "import/VARN_M_ImportFilterObjects.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/StdCtrls.h"

// A check list box whose entries can be greyed: a greyed entry keeps its check against a user's
// click, while the program may still change it.
class TVARNM_CheckListBox : public TCheckListBox {
    ZENTA_CLASS(TVARNM_CheckListBox, TCheckListBox)
public:
    explicit TVARNM_CheckListBox(TComponent* owner = nullptr) : TCheckListBox(owner) {}
    bool ItemEnabled(int index) const;
    void SetItemEnabled(int index, bool on);
    // Every entry, greyed ones included.
    void SetAllChecked(bool on);
    bool AnyChecked() const;
    void DriverAction(const std::string& verb, const UnicodeString& value) override;
    UnicodeString Describe() const override;

private:
    std::vector<bool> disabled_;
};

class TDLG_Filter : public TForm {
    ZENTA_CLASS(TDLG_Filter, TForm)
public:
    explicit TDLG_Filter(TComponent* owner = nullptr);

    TRichEdit* fRE_Info;
    TPanel* fcxGB_Anlage;
    TVARNM_CheckListBox* fCLB_Anlage;
    TButton* fcxBtn_OK;
    TButton* fcxBtn_Cancel;
    TButton* fcxB_SelectAll;
    TButton* fcxB_DeselectAll;
    TPopupMenu* PM_CLB_Anlage;
    TMenuItem* MI_SelectAll;
    TMenuItem* MI_DeselectAll;

    // Import mode: installations already written stand checked and greyed and are not handed
    // back. Selection mode: an entry for measurements without installation may lead, and the
    // first installation starts checked. The input's elements get their positions written; the
    // entries point into the input, which must outlive the call.
    bool Execute(VARN_M::CFilterObjects& input, VARN_M::CFilterObjects& chosen, bool importMode);

    static UnicodeString ItemText(const VARN_M::CFilterObject& object);

    void fcxBtn_OKClick(TObject* sender);
    void fcxBtn_CancelClick(TObject* sender);
    void MI_SelectAllClick(TObject* sender);
    void MI_DeselectAllClick(TObject* sender);
    void fCLB_AnlageClickCheck(TObject* sender);
    void FormKeyDown(TObject* sender, WORD& key, TShiftState shift);

private:
    void FillList(VARN_M::CFilterObjects& input);
    void CheckFirstEntry();
    bool importMode_ = true;
    std::vector<VARN_M::CFilterObject*> entries_;  // per entry; null for the extra entry
};
