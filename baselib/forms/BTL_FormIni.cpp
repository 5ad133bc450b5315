/*
 * Saves and restores a form's window and its string grids' column widths in one ini file per form.
 * Load and Save handle the window section first and then the grids, which are found by walking the
 * form's controls and kept in sections named after them. SelectSection points the inherited ini
 * object at a file and section, so it has to run before any read or write. Missing or unusable
 * values leave the form or grid as it is.
 */
#include "baselib/forms/BTL_FormIni.h"

#include "baselib/config/Btl_paths.h"
#include "baselib/forms/BTL_Components.h"
#include "baselib/forms/BTL_Utilities.h"
#include "platform/vcl/FileNames.h"
#include "platform/vcl/StringList.h"
#include "platform/vcl/SysUtils.h"

namespace BTL {

namespace {
// Grid sections carry the grid's component name, so no grid should bear this one.
const char16_t* const kForm = u"Form";
}

CFormIni::CFormIni(TCustomForm* form, bool grids, const UnicodeString& formName)
    : form_(form), grids_(grids), formName_(formName) {}

UnicodeString CFormIni::GetFormFile() const {
    UnicodeString name = formName_.IsEmpty() ? form_->GetName() : formName_;
    if (!namePrefix_.IsEmpty()) name = namePrefix_ + u"_" + name;
    // Nothing is put between folder and name, so the path has to end in a separator. A form named
    // MainForm gets MainForm.ini.
    return GetUserFormIniPath() + name + u".ini";
}

void CFormIni::SelectSection(const UnicodeString& section) { Init(section, GetFormFile(), UnicodeString()); }

void CFormIni::Load() {
    if (::FileExists(GetFormFile())) {
        SelectSection(kForm);
        // The current value serves as the default here and for the bounds below, so a missing
        // entry changes nothing.
        int state = GetInt(u"WindowState", static_cast<int>(form_->GetWindowState()));
        // The platform knows three states; any other number keeps the current one.
        if (state >= wsNormal && state <= wsMaximized) form_->SetWindowState(static_cast<TWindowState>(state));
        // Bounds are restored only for a normal window, because Save also writes the bounds of a
        // maximized or minimized one.
        if (form_->GetWindowState() == wsNormal) {
            int left = GetInt(u"Left", form_->GetLeft());
            int top = GetInt(u"Top", form_->GetTop());
            int width = form_->GetWidth(), height = form_->GetHeight();
            TFormBorderStyle border = form_->GetBorderStyle();
            // A border the user cannot drag keeps the form's own size; only its position is
            // restored.
            if (border == bsSizeable || border == bsSizeToolWin) {
                width = GetInt(u"Width", width);
                height = GetInt(u"Height", height);
            }
            // Other position settings let the platform place the form itself when shown, which
            // would override the restored bounds.
            form_->SetPosition(poDesigned);
            form_->SetBounds(left, top, width, height);
        }
        // Comes after the bounds, so that it works on the restored position.
        MakeFullyVisible(form_);
    }
    LoadGrids();
}

void CFormIni::Save() {
    SelectSection(kForm);
    WriteInt(u"Version", 0);
    WriteInt(u"WindowState", static_cast<int>(form_->GetWindowState()));
    WriteInt(u"Left", form_->GetLeft());
    WriteInt(u"Top", form_->GetTop());
    WriteInt(u"Height", form_->GetHeight());
    WriteInt(u"Width", form_->GetWidth());
    SaveGrids();
}

template <class F>
void CFormIni::ForEachGrid(F each) {
    CComponents all(form_, TWinControl::StaticClass());
    for (int i = 0; i < all.getComponentCount(); ++i) {
        TComponent* c = all.getComponent(i);
        // The name becomes the ini section, so a control without one is passed over. Every other
        // windowed control is handed on, and LoadComponent or SaveComponent picks out the grids.
        if (!c->GetName().IsEmpty()) each(c);
    }
}

void CFormIni::LoadGrids() {
    grids_ = true;
    LoadComponents();
}

void CFormIni::SaveGrids() {
    grids_ = true;
    SaveComponents();
}

void CFormIni::LoadComponents() {
    ForEachGrid([this](TComponent* c) { LoadComponent(c); });
}

void CFormIni::SaveComponents() {
    ForEachGrid([this](TComponent* c) { SaveComponent(c); });
}

bool CFormIni::LoadComponent(TComponent* component) {
    // Controls that are not string grids give false. The method is virtual, so a derived class can
    // handle more kinds.
    auto* grid = dynamic_cast<TStringGrid*>(component);
    return grid ? DoLoadGrid(grid) : false;
}

bool CFormIni::SaveComponent(TComponent* component) {
    auto* grid = dynamic_cast<TStringGrid*>(component);
    return grid ? DoSaveGrid(grid) : false;
}

bool CFormIni::DoLoadGrid(TStringGrid* grid) {
    if (!grids_) return false;
    SelectSection(grid->GetName());
    UnicodeString text = GetCommaText(u"ColWidths", UnicodeString());
    if (text.IsEmpty()) return false;
    TStringList widths;
    widths.CommaText(text);
    // A differing count means the columns have changed since saving, and the widths could land on
    // the wrong ones. "50,80,120" is taken only by a grid with three columns.
    if (widths.GetCount() != grid->GetColCount()) return false;
    for (int i = 0; i < widths.GetCount(); ++i) {
        int w = 0;
        // An entry that is not a number leaves its column alone while the others are still set.
        if (TryStrToInt(widths.Get(i), w)) grid->SetColWidth(i, w);
    }
    return true;
}

bool CFormIni::DoSaveGrid(TStringGrid* grid) {
    if (!grids_) return false;
    SelectSection(grid->GetName());
    UnicodeString text;
    for (int i = 0; i < grid->GetColCount(); ++i) {
        if (i > 0) text += u",";
        text += IntToStr(grid->ColWidths(i));
    }
    WriteCommaText(u"ColWidths", text);
    // False for a grid without columns, although its empty entry has been written.
    return grid->GetColCount() > 0;
}

}  // namespace BTL
