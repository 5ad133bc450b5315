/*
 * Creates the shared layout of the choice dialogs and returns its controls in a struct. It
 * attaches no handlers: the BuildFilterPage template calls it, copies the pointers into the form's
 * members and then connects the events. The form owns each control, while the parent decides where
 * it appears.
 */
#include "dialogs/VARN_M_FilterPage.h"

#include "dialogs/VARN_M_DialogServices.h"
#include "dialogs/VARN_M_DialogTexts.h"
#include "dialogs/VARN_M_FormControls.h"

namespace VARN_M {

CFilterPageControls MakeFilterPage(TForm* form, const char16_t* name, const UnicodeString& info,
                                   const UnicodeString& heading, const char16_t* deselectName) {
    form->SetName(name);
    form->SetCaption(DialogText(texts::kInstallationChoiceCaption) + kInstrumentCaption);
    form->SetBorderStyle(bsSizeable);
    form->SetPosition(poScreenCenter);
    form->SetKeyPreview(true);
    form->SetClientWidth(520);
    form->SetClientHeight(360);
    // The two zeros leave the maximum width and height unlimited.
    form->SetConstraints({kFilterPageMinWidth, kFilterPageMinHeight, 0, 0});

    CFilterPageControls c{};
    c.info = MakeComponent<TRichEdit>(form, form, u"fRE_Info");
    c.info->SetAlign(alTop);
    c.info->SetHeight(60);
    c.info->SetReadOnly(true);
    c.info->SetEnabled(false);
    c.info->SetColor(clWhite);
    c.info->SetText(info);

    TPanel* bottom = MakeComponent<TPanel>(form, form, u"fPnl_Bottom");
    bottom->SetAlign(alBottom);
    bottom->SetHeight(40);
    bottom->SetCaption(UnicodeString());
    c.selectAll = MakeComponent<TButton>(form, bottom, u"fcxB_SelectAll");
    c.selectAll->SetCaption(DialogText(texts::kSelectAll));
    c.selectAll->SetBounds(8, 8, 110, 25);
    // The name comes from the caller because this button's member differs between the forms.
    c.deselectAll = MakeComponent<TButton>(form, bottom, deselectName);
    c.deselectAll->SetCaption(DialogText(texts::kDeselectAll));
    c.deselectAll->SetBounds(124, 8, 110, 25);
    // No modal result is set on OK or Cancel, so closing the page is left to the form's click
    // handlers.
    c.ok = MakeComponent<TButton>(form, bottom, u"fcxBtn_OK");
    c.ok->SetCaption(DialogText(texts::kOk));
    c.ok->SetDefault(true);
    c.ok->SetBounds(320, 8, 90, 25);
    c.cancel = MakeComponent<TButton>(form, bottom, u"fcxBtn_Cancel");
    c.cancel->SetCaption(DialogText(texts::kCancel));
    // Makes Esc act as a click on this button.
    c.cancel->SetCancel(true);
    c.cancel->SetBounds(418, 8, 90, 25);

    c.heading = MakeComponent<TPanel>(form, form, u"fcxGB_Anlage");
    c.heading->SetAlign(alClient);
    c.heading->SetCaption(heading);
    c.list = MakeComponent<TVARNM_CheckListBox>(form, c.heading, u"fCLB_Anlage");
    // The list fills the heading panel, which itself takes what the top text and bottom bar leave:
    // initially 360 - 60 - 40 = 260 high.
    c.list->SetAlign(alClient);
    return c;
}

}  // namespace VARN_M
