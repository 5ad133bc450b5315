// The add-in's viewer for a rich-text documentation file.
#pragma once

#include "platform/vcl/Forms.h"
#include "platform/vcl/StdCtrls.h"

namespace AWU {

class TDLG_ReadMe : public TForm {
    ZENTA_CLASS(TDLG_ReadMe, TForm)
public:
    explicit TDLG_ReadMe(TComponent* owner = nullptr);
    bool Execute(const UnicodeString& fileName);
    // An existing ".RTF" file is shown modally (true only for the modal result OK); another
    // existing file shows nothing and answers true; a missing file is reported and answers false.
    bool ShowFile();

    TRichEdit* F_RichEdit;

private:
    UnicodeString fileName_;
};

}  // namespace AWU
