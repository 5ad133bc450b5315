// The companion object of a library form: form ini, close and help controls and menu items, a
// caption line with bracketed extensions, the process-wide grid font size and resize factor,
// nested temporary hiding, and web-link menu items filled from Application.ini.
#pragma once

#include <memory>

#include "baselib/forms/BTL_Controls.h"
#include "baselib/forms/Btl_cmenuitems.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/Menus.h"

namespace BTL {

// Holds plain pointers to the form, controls and menu items and frees none of them; only the three
// lists belong to it.
class CFormExtension {
public:
    explicit CFormExtension(TCustomForm* form);
    virtual ~CFormExtension();
    // Handlers are bound to this object's address, so a copy would have controls that still call
    // the first object.
    CFormExtension(const CFormExtension&) = delete;
    CFormExtension& operator=(const CFormExtension&) = delete;

    static CFormExtension* Create(TCustomForm* form) { return new CFormExtension(form); }
    // Only for objects made with new, as Create does. The pointer is dead afterwards.
    void Free() { delete this; }

    TCustomForm* getForm() const { return form_; }
    void* getFormResizer() const { return nullptr; }
    void InitFormResizer() {}

    virtual void DoOnCreateForm() {}
    virtual void LoadIni(bool withGrids, const UnicodeString& formName);
    virtual void SaveIni(bool withGrids, const UnicodeString& formName);
    virtual void LoadGrids(const UnicodeString& formName);

    void AddCloseControl(TControl* control);
    void AddHelpControl(TControl* control);
    void AddCloseMenuItem(TMenuItem* item);
    void setCloseControl(TControl* control);
    void setCloseMenuItem(TMenuItem* item);
    void setHelpControl(TControl* control);
    void setHelpMenuItem(TMenuItem* item);
    // While set, the active page decides the help context in ExecHelp.
    void setHelpPageControl(TPageControl* pages) { helpPageControl_ = pages; }
    void setHelpContextStep(int step) { helpContextStep_ = step; }
    // Only this item of all close items stays visible and carries the close short-cut.
    void ActivateCloseMenu(TMenuItem* item);
    void DoOnCloseClick(TObject* sender);
    void DoOnHelpClick(TObject* sender);
    void ExecHelp(int helpContext);
    void UpdateControls();

    void SetInfoCaption(const UnicodeString& text);
    void ExtendCaption1(const UnicodeString& a);
    void ExtendCaption2(const UnicodeString& a, const UnicodeString& b);
    void ExtendCaption3(const UnicodeString& a, const UnicodeString& b, const UnicodeString& c);
    void SetDbAndUserCaption(const UnicodeString& db, const UnicodeString& user);
    void ClearCaptionExtensions();
    UnicodeString getOriginalCaption() const { return originalCaption_; }
    void setOriginalCaption(const UnicodeString& text);
    void SetCaptionLine();

    static int GetResizeFactor() { return smResizeFactor; }
    // Only stores the value. A form takes it over at its next ResizeForm or UpdateControls, and
    // the same holds for SetFontSize.
    static void SetResizeFactor(int factor) { smResizeFactor = factor; }
    static int GetFontSize() { return smFontSize; }
    static void SetFontSize(int size) { smFontSize = size; }
    void ResizeForm();
    void DoResizeForm(int factor, int fontSize);
    void DoSetFontSize(int fontSize);
    int getAppliedResizeFactor() const { return resizeFactor_; }
    int getAppliedFontSize() const { return fontSize_; }

    void BeginHideTemp();
    void EndHideTemp();
    // Called only when BeginHideTemp really hides the form, not for nested calls.
    virtual void DoBefore_BeginHideTemp() {}
    // Called after EndHideTemp has shown the form. The base version gives the focus back to the
    // active control, so an override that wants this has to call it.
    virtual void DoAfter_EndHideTemp();

    void setHomePageMenuItem(TMenuItem* item);
    void setNewsMenuItem(TMenuItem* item);
    void setForumMenuItem(TMenuItem* item);
    void setSupportMenuItem(TMenuItem* item);
    void setExtraURLMenuItem(TMenuItem* item);
    void setVendorURLMenuItem(TMenuItem* item);
    void setInfoMenuItem(TMenuItem* item);
    void DoHomePageClick(TObject* sender);
    void DoNewsClick(TObject* sender);
    void DoForumClick(TObject* sender);
    void DoSupportClick(TObject* sender);
    void DoExtraURLClick(TObject* sender);
    void DoVendorURLClick(TObject* sender);
    // Does nothing here; a derived form extension overrides it to show its information.
    virtual void DoOnInfoClick(TObject*) {}

    // Lets the focused data-aware edit write its pending value to its field.
    void UpdateDbFieldOfActiveControl();

    // 'Q' is 0x51, so the value is 0x4051.
    static constexpr TShortCut kCloseShortCut = 0x4000 | 'Q';  // Ctrl+Q

private:
    // Shared by the web-link setters: sets visibility and handler and returns the item, null
    // included.
    TMenuItem* LinkItem(TMenuItem* item, bool visible, void (CFormExtension::*click)(TObject*));

    static int smResizeFactor;
    static int smFontSize;

    TCustomForm* form_;
    // The factor this form last took over, compared with smResizeFactor to see whether there is
    // work to do.
    int resizeFactor_ = 1000;
    int fontSize_ = 8;
    int originalWidth_;
    int originalHeight_;
    // The caption without brackets. Empty until setOriginalCaption or the first SetCaptionLine
    // fills it.
    UnicodeString originalCaption_;
    UnicodeString infoCaption_;
    // Shown in index order. ExtendCaption1 and ExtendCaption2 leave the later slots as they were;
    // ClearCaptionExtensions empties them all.
    UnicodeString extensions_[3];
    // Appears in the caption only together with userName_.
    UnicodeString dbName_;
    UnicodeString userName_;
    // Number of open BeginHideTemp calls; EndHideTemp never leaves it below 0.
    int hideCounter_ = 0;
    // The three lists are null until the first matching Add call, so they are tested before use.
    std::unique_ptr<CControls> closeControls_;
    std::unique_ptr<CControls> helpControls_;
    std::unique_ptr<CMenuItems> closeMenuItems_;
    TControl* closeControl_ = nullptr;
    TMenuItem* closeMenuItem_ = nullptr;
    TControl* helpControl_ = nullptr;
    TMenuItem* helpMenuItem_ = nullptr;
    TPageControl* helpPageControl_ = nullptr;
    // Distance between the help contexts of neighbouring pages; 0 turns the page calculation off.
    int helpContextStep_ = 100;
    TMenuItem* homePageItem_ = nullptr;
    TMenuItem* newsItem_ = nullptr;
    TMenuItem* forumItem_ = nullptr;
    TMenuItem* supportItem_ = nullptr;
    TMenuItem* extraItem_ = nullptr;
    TMenuItem* vendorItem_ = nullptr;
    TMenuItem* infoItem_ = nullptr;
};

}  // namespace BTL
