// The messages an import collected, under a title line.
#pragma once

#include <vector>

#include "platform/vcl/Forms.h"
#include "platform/vcl/StdCtrls.h"

class TDLG_Info : public TForm {
    ZENTA_CLASS(TDLG_Info, TForm)
public:
    explicit TDLG_Info(TComponent* owner = nullptr);

    TMemo* fMemo;
    TButton* fB_Ok;

    // The title line, then the lines in order.
    void Execute(std::vector<UnicodeString> lines);
    void FormKeyDown(TObject* sender, WORD& key, TShiftState shift);
};
