/*
 * Prepares a dialog's grid and the controls around it. MakeGridView is the centre: it creates the
 * grid and its view, binds the view to the data source and then passes it to SetUpGridNavigator,
 * so the caller must already have a navigator. The other functions each work on the one object
 * they are given, and nothing is kept between calls.
 */
#include "dialogs/VARN_M_GridSetup.h"

#include "addin/AWU_AAddIn.h"
#include "baselib/config/Btl_language.h"
#include "dialogs/VARN_M_DialogServices.h"
#include "dialogs/VARN_M_DialogTexts.h"
#include "dialogs/VARN_M_FormControls.h"
#include "platform/vcl/SysUtils.h"

namespace VARN_M {
namespace {
// The system colour of 3-D light edges, the header's background.
constexpr TColor kColor3DLight = static_cast<TColor>(0xFF000016);
}  // namespace

void SetUpGridLocalizer(TcxLocalizer& localizer) {
    // Without a framework the path part is empty and the bare file name is used. The two parts are
    // joined without adding a separator.
    AWU::AAddIn* fw = AWU::AAddIn::CurrentFramework();
    localizer.SetFileName((fw ? fw->GetDataPath(true) : UnicodeString()) + u"CXLOCALIZATION.ini");
    localizer.SetActive(true);
    // German is set first as the default, so any language text that lacks "en_GB" stays with it.
    localizer.SetLocale(1031);
    if (BTL::ReadLanguage(UnicodeString()).Contains(u"en_GB")) localizer.SetLocale(1033);
}

void SetUpHeaderStyle(TcxStyle& style) {
    style.GetFont()->SetName(u"Tahoma");
    style.GetFont()->SetSize(8);
    style.GetFont()->SetStyle(TFontStyles{fsBold});
    style.SetColor(kColor3DLight);
}

void SetUpGridNavigator(TcxDBNavigator& navigator, TDataSource* source, TcxGridDBTableView* view) {
    navigator.SetDataSource(source);
    navigator.SetFilterView(view);
    // Everything is switched off first, so a button kind appears only when it is listed in the
    // table below. The cast relies on the kinds being numbered from 0 to kButtonCount - 1.
    for (int k = 0; k < TcxDBNavigator::kButtonCount; ++k) {
        TcxNavigatorButton& b = navigator.Buttons(static_cast<TcxNavigatorButtonKind>(k));
        b.Visible = b.Enabled = false;
    }
    const struct {
        TcxNavigatorButtonKind kind;
        int hint;
    } shown[] = {{nbFirst, texts::kFirstRecord},   {nbPrior, texts::kPreviousRecord},
                 {nbNext, texts::kNextRecord},     {nbLast, texts::kLastRecord},
                 {nbRefresh, texts::kRefreshData}, {nbFilter, texts::kFilter}};
    for (const auto& s : shown) {
        TcxNavigatorButton& b = navigator.Buttons(s.kind);
        b.Visible = b.Enabled = true;
        b.Hint = DialogText(s.hint);
    }
}

TcxGridDBTableView* MakeGridView(TWinControl& form, TcxGrid*& grid, TDataSource* source, TcxStyle* header,
                                 TcxDBNavigator& navigator) {
    grid = MakeComponent<TcxGrid>(&form, &form, u"fcxGrid");
    grid->SetAlign(alClient);
    TcxGridDBTableView* v = grid->CreateView(u"fcxGridDBDBTableView");
    v->SetDataSource(source);
    v->GridMode = true;
    v->GroupByBox = false;
    v->ColumnAutoWidth = true;
    v->SetHeaderStyle(header);
    v->CellSelect = false;
    // This comes last because the navigator's filter button needs the finished view.
    SetUpGridNavigator(navigator, source, v);
    return v;
}

void SetUpCountButton(TButton& button) {
    button.SetCaption(u"#");
    button.SetHint(DialogText(texts::kCountRecords));
    button.SetShowHint(true);
}

void ShowRecordCount(int text, const TDataSet& dataSet) {
    DialogMessageBox(DialogText(text) + IntToStr(dataSet.RecordCount()), MB_OK);
}

}  // namespace VARN_M
