/*
 * Gives a form its shared behaviour by binding handlers to the controls and menu items it is
 * handed and by rewriting the form's caption, grid fonts and visibility on request. Each binding
 * stores this object's address, so the extension has to live as long as those controls can fire.
 * Caption setters store their part and then let SetCaptionLine rebuild the whole text. Font size
 * and resize factor are static, shared by all forms, and each object remembers what it last
 * applied, so ResizeForm acts only on a difference. Window state and grid widths go through a
 * temporary CFormIni per call.
 */
#include "baselib/forms/BTL_FormExtension.h"

#include "baselib/config/BTL_ApplicationIni.h"
#include "baselib/forms/BTL_CU_MenuItem.h"
#include "baselib/forms/BTL_CU_Utilities.h"
#include "baselib/forms/BTL_ComponentList.h"
#include "baselib/forms/BTL_FormIni.h"
#include "baselib/system/BTL_SYS_Internet.h"
#include "platform/vcl/DBCtrls.h"
#include "platform/vcl/DBGrids.h"

namespace BTL {

// Both statics start at the values of resizeFactor_ and fontSize_ in the class, so a new
// extension's ResizeForm does nothing until one of them is changed.
int CFormExtension::smResizeFactor = 1000;
int CFormExtension::smFontSize = 8;

// The form is read at once, so it must not be null. The extension does not own it.
CFormExtension::CFormExtension(TCustomForm* form)
    : form_(form), originalWidth_(form->GetWidth()), originalHeight_(form->GetHeight()) {}

CFormExtension::~CFormExtension() = default;

void CFormExtension::LoadIni(bool withGrids, const UnicodeString& formName) {
    CFormIni(form_, withGrids, formName).Load();
}

void CFormExtension::SaveIni(bool withGrids, const UnicodeString& formName) {
    CFormIni(form_, withGrids, formName).Save();
}

void CFormExtension::LoadGrids(const UnicodeString& formName) { CFormIni(form_, true, formName).LoadGrids(); }

void CFormExtension::AddCloseControl(TControl* control) {
    // The list is created with the first control, so a null list means that none was added.
    if (!closeControls_) closeControls_ = std::make_unique<CControls>();
    closeControls_->push_back(control);
    control->OnClick = TNotifyEvent(this, &CFormExtension::DoOnCloseClick);
}

void CFormExtension::AddHelpControl(TControl* control) {
    if (!helpControls_) helpControls_ = std::make_unique<CControls>();
    helpControls_->push_back(control);
    control->OnClick = TNotifyEvent(this, &CFormExtension::DoOnHelpClick);
}

void CFormExtension::AddCloseMenuItem(TMenuItem* item) {
    if (!closeMenuItems_) closeMenuItems_ = std::make_unique<CMenuItems>();
    closeMenuItems_->push_back(item);
    // An item that already has a click handler keeps it, whereas AddCloseControl replaces the
    // handler.
    if (!item->OnClick) item->OnClick = TNotifyEvent(this, &CFormExtension::DoOnCloseClick);
}

void CFormExtension::setCloseControl(TControl* control) {
    closeControl_ = control;
    // Null is accepted and just clears the member. A control set earlier keeps its handler.
    if (control) control->OnClick = TNotifyEvent(this, &CFormExtension::DoOnCloseClick);
}

void CFormExtension::setCloseMenuItem(TMenuItem* item) {
    closeMenuItem_ = item;
    if (item) item->OnClick = TNotifyEvent(this, &CFormExtension::DoOnCloseClick);
}

void CFormExtension::setHelpControl(TControl* control) {
    helpControl_ = control;
    if (control) control->OnClick = TNotifyEvent(this, &CFormExtension::DoOnHelpClick);
}

void CFormExtension::setHelpMenuItem(TMenuItem* item) {
    helpMenuItem_ = item;
    if (item) item->OnClick = TNotifyEvent(this, &CFormExtension::DoOnHelpClick);
}

void CFormExtension::ActivateCloseMenu(TMenuItem* item) {
    // All registered items are reset before the chosen one is enabled. The chosen item may be in
    // the list itself, or share its parent with others, so the reverse order would hide it again.
    if (closeMenuItems_) {
        closeMenuItems_->ClearShortCutForAll();
        closeMenuItems_->HideAndDisableForAll();
        closeMenuItems_->HideAndDisableParentForAll();
    }
    // Null leaves every registered close item hidden and without a short-cut.
    if (!item) return;
    item->SetShortCut(kCloseShortCut);
    ShowEnableMenuItem(item, true);
    // The reset also hid the parents, and an item under a hidden parent could not be reached.
    if (item->GetParent()) ShowEnableMenuItem(item->GetParent(), true);
}

void CFormExtension::DoOnCloseClick(TObject*) { form_->Close(); }

void CFormExtension::DoOnHelpClick(TObject*) { ExecHelp(0); }

void CFormExtension::ExecHelp(int helpContext) {
    int context = helpContext;
    // With a page control, an active page and a step other than 0, the context is computed from
    // the page and the argument is ignored. For page index 2, step 100 and a form context of 1000
    // it is 2 * 100 + 1000 = 1200.
    if (helpPageControl_ && helpPageControl_->GetActivePageIndex() != -1 && helpContextStep_ != 0)
        context = helpPageControl_->GetActivePageIndex() * helpContextStep_ + form_->GetHelpContext();
    // The qualifier is needed because the member of the same name hides the namespace function.
    BTL::ExecHelp(form_, context);
}

void CFormExtension::UpdateControls() {
    // A help context of 0 or less counts as no help and disables the help controls and the help
    // menu item.
    bool help = form_->GetHelpContext() > 0;
    if (helpControls_) helpControls_->setEnabled(help);
    if (helpControl_) {
        helpControl_->SetEnabled(help);
        helpControl_->SetHelpContext(form_->GetHelpContext());
    }
    if (helpMenuItem_) helpMenuItem_->SetEnabled(help);
    // Also brings a form up to date when the shared font size or factor changed since its last
    // call.
    ResizeForm();
}

void CFormExtension::SetInfoCaption(const UnicodeString& text) {
    infoCaption_ = text;
    SetCaptionLine();
}

void CFormExtension::ExtendCaption1(const UnicodeString& a) {
    extensions_[0] = a;
    SetCaptionLine();
}

void CFormExtension::ExtendCaption2(const UnicodeString& a, const UnicodeString& b) {
    extensions_[0] = a;
    extensions_[1] = b;
    SetCaptionLine();
}

void CFormExtension::ExtendCaption3(const UnicodeString& a, const UnicodeString& b, const UnicodeString& c) {
    extensions_[0] = a;
    extensions_[1] = b;
    extensions_[2] = c;
    SetCaptionLine();
}

void CFormExtension::SetDbAndUserCaption(const UnicodeString& db, const UnicodeString& user) {
    dbName_ = db;
    userName_ = user;
    SetCaptionLine();
}

void CFormExtension::ClearCaptionExtensions() {
    infoCaption_ = UnicodeString();
    for (auto& e : extensions_) e = UnicodeString();
    dbName_ = userName_ = UnicodeString();
    SetCaptionLine();
}

void CFormExtension::setOriginalCaption(const UnicodeString& text) {
    // An unchanged text returns early and avoids rebuilding the line.
    if (text == originalCaption_) return;
    originalCaption_ = text;
    SetCaptionLine();
}

void CFormExtension::SetCaptionLine() {
    // The first call takes the form's own caption as the base. Later calls build from that stored
    // base and not from the displayed caption, so brackets do not pile up.
    if (originalCaption_.IsEmpty()) originalCaption_ = form_->GetCaption();
    if (originalCaption_.IsEmpty()) return;
    UnicodeString line = originalCaption_;
    if (!infoCaption_.IsEmpty()) line += u" [" + infoCaption_ + u"]";
    // With base "Orders", info "read-only", first extension "Draft", database "Main" and user
    // "admin" the line becomes "Orders [read-only] [Draft] [Main, admin]". Empty parts leave no
    // brackets, and the last pair needs both names.
    for (const auto& e : extensions_)
        if (!e.IsEmpty()) line += u" [" + e + u"]";
    if (!dbName_.IsEmpty() && !userName_.IsEmpty()) line += u" [" + dbName_ + u", " + userName_ + u"]";
    if (line != form_->GetCaption()) form_->SetCaption(line);
}

void CFormExtension::ResizeForm() {
    // A factor of 0 means none is set. DoResizeForm passes the font size on as well, so the
    // separate font check below is skipped.
    if (smResizeFactor != 0 && smResizeFactor != resizeFactor_) {
        DoResizeForm(smResizeFactor, smFontSize);
        return;
    }
    if (smFontSize != 0 && smFontSize != fontSize_) DoSetFontSize(smFontSize);
}

void CFormExtension::DoResizeForm(int factor, int fontSize) {
    resizeFactor_ = factor;
    DoSetFontSize(fontSize);
}

void CFormExtension::DoSetFontSize(int fontSize) {
    // The list is filtered by class, which is what permits the static_cast below.
    CComponentList grids(form_, TCustomDBGrid::StaticClass());
    for (int i = 0; i < grids.getComponentCount(); ++i) {
        auto* grid = static_cast<TCustomDBGrid*>(grids.getComponent(i));
        // Compared before the sizes are set, since afterwards they would always match.
        bool refresh = grid->GetTitleFont()->GetSize() != fontSize || grid->GetFont()->GetSize() != fontSize;
        grid->GetTitleFont()->SetSize(fontSize);
        grid->GetFont()->SetSize(fontSize);
        for (int c = 0; c < grid->ColumnCount(); ++c) {
            TFont* title = grid->Columns(c)->GetTitle()->GetFont();
            // A column title can carry a font of its own, so it is checked apart from the grid's
            // title font.
            if (title->GetSize() == fontSize) continue;
            title->SetSize(fontSize);
            refresh = true;
        }
        if (refresh) grid->Refresh();
    }
    fontSize_ = smFontSize;
}

void CFormExtension::BeginHideTemp() {
    // Counted even when the form is already hidden, so that nested calls pair up with their
    // EndHideTemp.
    ++hideCounter_;
    if (!form_->GetVisible()) return;
    // The hook runs while the form is still visible.
    DoBefore_BeginHideTemp();
    form_->Hide();
}

void CFormExtension::EndHideTemp() {
    // After two BeginHideTemp calls the first EndHideTemp goes from 2 to 1 and returns; the second
    // reaches 0 and shows the form.
    if (--hideCounter_ > 0) return;
    // A surplus call would leave -1, so the counter is put back to 0.
    hideCounter_ = 0;
    if (form_->GetVisible()) return;
    form_->Show();
    DoAfter_EndHideTemp();
}

void CFormExtension::DoAfter_EndHideTemp() {
    if (!form_->GetVisible() || !form_->GetEnabled()) return;
    TWinControl* active = form_->GetActiveControl();
    if (!active) return;
    // Assigning the control that is already active would change nothing, so it is cleared first to
    // make the second assignment take effect.
    form_->SetActiveControl(nullptr);
    form_->SetActiveControl(active);
}

TMenuItem* CFormExtension::LinkItem(TMenuItem* item, bool visible, void (CFormExtension::*click)(TObject*)) {
    // Null passes through, so the setters can store the result without testing it.
    if (!item) return item;
    item->SetVisible(visible);
    item->OnClick = TNotifyEvent(this, click);
    return item;
}

void CFormExtension::setHomePageMenuItem(TMenuItem* item) {
    // Visibility is settled here, once, from the address in the ini. The click handler reads the
    // address again when it runs.
    homePageItem_ = LinkItem(item, !CApplicationIni::Get().HomePageURL.IsEmpty(), &CFormExtension::DoHomePageClick);
}

void CFormExtension::setNewsMenuItem(TMenuItem* item) {
    newsItem_ = LinkItem(item, !CApplicationIni::Get().NewsURL.IsEmpty(), &CFormExtension::DoNewsClick);
}

void CFormExtension::setForumMenuItem(TMenuItem* item) {
    forumItem_ = LinkItem(item, !CApplicationIni::Get().ForumURL.IsEmpty(), &CFormExtension::DoForumClick);
}

void CFormExtension::setSupportMenuItem(TMenuItem* item) {
    supportItem_ = LinkItem(item, !CApplicationIni::Get().SupportURL.IsEmpty(), &CFormExtension::DoSupportClick);
}

void CFormExtension::setExtraURLMenuItem(TMenuItem* item) {
    const auto& ini = CApplicationIni::Get();
    extraItem_ = LinkItem(item, !ini.ExtraURL.IsEmpty(), &CFormExtension::DoExtraURLClick);
    if (item) item->SetCaption(ini.Extra + u"...");
}

void CFormExtension::setVendorURLMenuItem(TMenuItem* item) {
    const auto& ini = CApplicationIni::Get();
    // Hidden when it would open the same page as the home page item.
    vendorItem_ = LinkItem(item, !ini.VendorURL.IsEmpty() && ini.VendorURL != ini.HomePageURL,
                           &CFormExtension::DoVendorURLClick);
    if (item) item->SetCaption(ini.VendorEx + u"...");
}

void CFormExtension::setInfoMenuItem(TMenuItem* item) {
    infoItem_ = item;
    // DoOnInfoClick is virtual, so a derived class's override receives the click.
    if (item) item->OnClick = TNotifyEvent(this, &CFormExtension::DoOnInfoClick);
}

void CFormExtension::DoHomePageClick(TObject*) { ExecHttp(CApplicationIni::Get().HomePageURL); }
void CFormExtension::DoNewsClick(TObject*) { ExecHttp(CApplicationIni::Get().NewsURL); }
void CFormExtension::DoForumClick(TObject*) { ExecHttp(CApplicationIni::Get().ForumURL); }
void CFormExtension::DoSupportClick(TObject*) { ExecHttp(CApplicationIni::Get().SupportURL); }
void CFormExtension::DoExtraURLClick(TObject*) { ExecHttp(CApplicationIni::Get().ExtraURL); }
void CFormExtension::DoVendorURLClick(TObject*) { ExecHttp(CApplicationIni::Get().VendorURL); }

void CFormExtension::UpdateDbFieldOfActiveControl() {
    TWinControl* active = form_->GetActiveControl();
    if (auto* edit = dynamic_cast<TDBEdit*>(active)) {
        TDataSet* ds = edit->GetDataSource() ? edit->GetDataSource()->GetDataSet() : nullptr;
        TDataSetState state = ds ? ds->State() : dsInactive;
        // Writes only if the user changed the text, the dataset is in edit or insert state and the
        // edit is bound to a field. A missing data source or dataset counts as inactive.
        if (edit->GetModified() && (state == dsEdit || state == dsInsert) && edit->Field()) {
            edit->Field()->SetAsString(edit->GetText());
            // Cleared so that a second call does not write the same text again.
            edit->SetModified(false);
        }
        return;
    }
    // Other controls get no direct write. Taking the focus away and giving it back makes them run
    // their own exit handling.
    form_->SetActiveControl(nullptr);
    if (active && active->CanFocus()) form_->SetActiveControl(active);
}

}  // namespace BTL
