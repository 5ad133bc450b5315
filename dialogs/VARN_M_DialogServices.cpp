#include "dialogs/VARN_M_DialogServices.h"

#include <string>

#include "addin/VARN_M_Ci18n.h"
#include "platform/vcl/Forms.h"

namespace VARN_M {

namespace {
ShowWarningAfterCancelReader gReader = nullptr;
}

// A number without a text in the language file shows as the number, so the box still says which
// message it is.
UnicodeString DialogText(int number) {
    UnicodeString text = Text(number);
    if (!text.IsEmpty()) return text;
    return u"[" + UnicodeString(std::to_string(number).c_str()) + u"]";
}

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
