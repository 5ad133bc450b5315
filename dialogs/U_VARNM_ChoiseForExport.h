// Which tree of an installation goes to the instrument when it has both a tree of distribution
// cabinets and one of equipotential-bonding bars.
#pragma once

#include "platform/vcl/Forms.h"
#include "platform/vcl/StdCtrls.h"

class TDLG_ChoiseForExport : public TForm {
    ZENTA_CLASS(TDLG_ChoiseForExport, TForm)
public:
    explicit TDLG_ChoiseForExport(TComponent* owner = nullptr);

    TRichEdit* fRE_Info;
    TRadioGroup* fRG_ChoisForExport;
    TButton* fB_Ok;
    TButton* fB_Cancel;

    // False when cancelled; otherwise true with index the chosen item (-1 for none): 0 the
    // cabinets' tree only, 1 the bonding tree only, 2 both.
    bool Execute(int& index);

    void FormKeyDown(TObject* sender, WORD& key, TShiftState shift);
};
