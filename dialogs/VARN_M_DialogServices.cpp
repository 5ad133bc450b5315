#include "dialogs/VARN_M_DialogServices.h"

#include "instrument/VARN_M_DriverServices.h"
#include "platform/vcl/Forms.h"

namespace VARN_M {

namespace {
ShowWarningAfterCancelReader gReader = nullptr;
}

UnicodeString DialogText(int number) { return Services().Text(number); }

void SetShowWarningAfterCancelReader(ShowWarningAfterCancelReader reader) { gReader = reader; }

bool DialogShowWarningAfterCancel() { return gReader && gReader(); }

int DialogMessageBox(const UnicodeString& text, UINT flags) {
    return Application->MessageBox(text, kInstrumentCaption, flags);
}

bool ConfirmCancel(int questionText) {
    if (!DialogShowWarningAfterCancel()) return true;
    return DialogMessageBox(DialogText(questionText), MB_YESNO | MB_ICONQUESTION) == IDYES;
}

}  // namespace VARN_M
