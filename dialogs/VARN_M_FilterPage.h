// The page both choice dialogs are built of (installations and machines): a text at the top, a
// check list under a heading, and select-all, deselect-all, OK and Cancel at the bottom; the
// form is sizeable down to the smallest size that still shows them.
#pragma once

#include "dialogs/U_VARNM_Filter.h"

namespace VARN_M {

struct CFilterPageControls {
    TRichEdit* info;
    TPanel* heading;
    TVARNM_CheckListBox* list;
    TButton* ok;
    TButton* cancel;
    TButton* selectAll;
    TButton* deselectAll;
};

// The smallest size the user can give the page.
constexpr int kFilterPageMinWidth = 290;
constexpr int kFilterPageMinHeight = 210;

CFilterPageControls MakeFilterPage(TForm* form, const char16_t* name, const UnicodeString& info,
                                   const UnicodeString& heading, const char16_t* deselectName);

// The page on the form's members of the same names, its buttons and keys on the form's handlers;
// only the deselect-all button's member is named by the form.
template <class Form>
void BuildFilterPage(Form* form, const char16_t* name, const UnicodeString& info, const UnicodeString& heading,
                     const char16_t* deselectName, TButton* Form::*deselect) {
    CFilterPageControls c = MakeFilterPage(form, name, info, heading, deselectName);
    form->fRE_Info = c.info;
    form->fcxGB_Anlage = c.heading;
    form->fCLB_Anlage = c.list;
    form->fcxBtn_OK = c.ok;
    form->fcxBtn_Cancel = c.cancel;
    form->fcxB_SelectAll = c.selectAll;
    form->*deselect = c.deselectAll;
    c.ok->OnClick = TNotifyEvent(form, &Form::fcxBtn_OKClick);
    c.cancel->OnClick = TNotifyEvent(form, &Form::fcxBtn_CancelClick);
    c.selectAll->OnClick = TNotifyEvent(form, &Form::MI_SelectAllClick);
    c.deselectAll->OnClick = TNotifyEvent(form, &Form::MI_DeselectAllClick);
    c.list->OnClickCheck = TNotifyEvent(form, &Form::fCLB_AnlageClickCheck);
    form->OnKeyDown = TKeyEvent(form, &Form::FormKeyDown);
}

}  // namespace VARN_M
