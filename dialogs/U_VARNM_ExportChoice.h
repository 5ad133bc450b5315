// Which part of the installations a partial export sends: only the residual-current devices
// with what carries them, or single distribution cabinets.
#pragma once

#include "platform/vcl/Forms.h"
#include "platform/vcl/StdCtrls.h"

class TTDLG_ExportChoice : public TForm {
    ZENTA_CLASS(TTDLG_ExportChoice, TForm)
public:
    explicit TTDLG_ExportChoice(TComponent* owner = nullptr);

    TLabel* Label1;
    TRadioGroup* fRG_ExportChoice;
    TButton* fB_OK;
    TButton* fB_Cancel;

    // True on OK with the answer (0 only the devices, 1 single cabinets), which is remembered.
    bool Execute(int& answer);
    void FormKeyDown(TObject* sender, WORD& key, TShiftState shift);
};
