// The default services of the database writer: the host's message box, list dialogs and last
// error through the add-in object; texts as their numbers until the text catalogue is wired.
#include "import/VARN_M_DBImportServices.h"

#include <string>

#include "addin/AW_AAddIn.h"
#include "addin/AW_ListDialogs.h"
#include "import/VARN_M_ResultWithParameter.h"
#include "platform/ui/UiDriver.h"
#include "platform/win/WinTypes.h"

namespace VARN_M {

UnicodeString CDefaultDBImportServices::Text(int number) {
    return UnicodeString::FromUtf8("[" + std::to_string(number) + "]");
}

UnicodeString CDefaultDBImportServices::DBText(int number) { return Text(number); }

bool CDefaultDBImportServices::MessageBox(const UnicodeString& text, EBox kind) {
    UINT flags = MB_OK;
    switch (kind) {
        case Information: flags = MB_OK | MB_ICONINFORMATION; break;
        case Warning: flags = MB_OK | MB_ICONWARNING; break;
        case Error: flags = MB_OK | MB_ICONERROR; break;
        case YesNoWarning: flags = MB_YESNO | MB_ICONWARNING; break;
    }
    int answer = 0;
    if (AW::AAddIn* addIn = AW::AAddIn::Current()) {
        answer = addIn->MessageBox(text, flags);
    } else {
        ui::MessageBoxRequest request;
        request.text = text;
        request.flags = flags;
        answer = ui::Current().MessageBox(request);
    }
    return kind == YesNoWarning ? answer == IDYES : true;
}

EResultFilter CDefaultDBImportServices::FilterResults(std::vector<CEI_TRI_ResultWithParameter>&, UnicodeString&) {
    return EResultFilter::Confirmed;
}

int64_t CDefaultDBImportServices::SelectCustomer() {
    AW::CLST_Customer list(0, true);
    return list.ExecuteSelectLST();
}

int64_t CDefaultDBImportServices::SelectFacility() {
    AW::CLST_EI_Facility list(0, true);
    return list.ExecuteSelectLST();
}

int64_t CDefaultDBImportServices::SelectEmployee() {
    AW::CLST list(10);
    return list.ExecuteSelectLST();
}

int64_t CDefaultDBImportServices::DuplicateFacilityTree(int64_t facilityId) {
    AW::CLST_EI_Facility list(0, true);
    list.First();
    while (!list.Eof() && list.GetCurrID() != facilityId) list.Next();
    if (list.Eof()) return 0;
    list.Refresh();
    int64_t id = list.DupCurTree();
    if (id == 0) id = list.DupCurTree();
    list.Refresh();
    return id;
}

bool CDefaultDBImportServices::ShowLastError() {
    AW::AAddIn* addIn = AW::AAddIn::Current();
    return addIn && addIn->ShowLastError() != 0;
}

}  // namespace VARN_M
