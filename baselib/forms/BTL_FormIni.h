// A form's window state, position and size, and the column widths of its grids, in an ini file
// of the form's own in the user's form-ini folder. Short-lived: one object per load or save.
#pragma once

#include "baselib/config/Win_inifilew.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/Grids.h"

namespace BTL {

class CFormIni : public WIN::CIniFileW {
public:
    // An empty form name: the form's component name names the file.
    CFormIni(TCustomForm* form, bool grids, const UnicodeString& formName);
    virtual ~CFormIni() = default;

    UnicodeString GetFormFile() const;

    virtual void Load();
    virtual void Save();
    virtual void LoadGrids();
    virtual void SaveGrids();
    virtual void LoadComponents();
    virtual void SaveComponents();
    virtual bool LoadComponent(TComponent* component);
    virtual bool SaveComponent(TComponent* component);

    // The platform stand-in's one grid class stands for the draw grids.
    bool DoLoadGrid(TStringGrid* grid);
    bool DoSaveGrid(TStringGrid* grid);

private:
    void SelectSection(const UnicodeString& section);
    template <class F>
    void ForEachGrid(F each);

    TCustomForm* form_;
    bool grids_;
    UnicodeString namePrefix_;
    UnicodeString formName_;
};

}  // namespace BTL
