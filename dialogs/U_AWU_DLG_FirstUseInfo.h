// Greets the user once after installation or a version change with the read-me document; a
// check box declines further showings.
#pragma once

#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/StdCtrls.h"

namespace AWU {

class TDLG_FirstUseInfo : public TForm {
    ZENTA_CLASS(TDLG_FirstUseInfo, TForm)
public:
    explicit TDLG_FirstUseInfo(TComponent* owner = nullptr);
    // Shows the form unless the box is checked already; answers the box's state afterwards.
    bool Execute();
    // Pads the caption with blanks so that "v" + the add-in's version stands at the right.
    void AppendVersionToCaption();
    void FormShow(TObject* sender);

    TRichEdit* fREd_Info;
    TPanel* fPnl_Bottom;
    TCheckBox* fCB_DontShowAgain;
    TPanel* fPnl_Buttons;
    TButton* fBtn_Ok;
};

}  // namespace AWU
