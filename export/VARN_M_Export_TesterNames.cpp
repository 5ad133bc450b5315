/*
 * Reads the employees from the host database and adds them as testers to the instrument's
 * selection list. Run collects first and goes on to Export only if there is somebody to send;
 * Export asks its questions, connects and hands over to SendNames. The driver member is filled by
 * the connection and released again by SendNames. Refused names and failed commands are gathered
 * on the way and reported together in one closing message.
 */
#include "export/VARN_M_Export_TesterNames.h"

#include "baselib/forms/BTL_FormCreator.h"
#include "dialogs/U_VARNM_ImportInfo.h"
#include "dialogs/U_VARNM_PROGRESSBAR.h"
#include "dialogs/VARN_M_DialogServices.h"
#include "export/VARN_M_ExportTexts.h"
#include "hostdb/AW_CRoCursor.h"
#include "hostdb/ZVRO_AwCDatabase.h"
#include "hostdb/ZVRO_Tables.h"
#include "instrument/VARN_M_Connection.h"
#include "instrument/VARN_M_InstrumentTexts.h"
#include "platform/vcl/SysUtils.h"
#include "platform/win/Kernel32.h"

namespace VARN_M {

CExport_TesterNames::CExport_TesterNames() : hostDatabase(std::make_unique<ZVRO::AwCDatabase>()) {}

// Defined here because destroying the unique_ptr needs the complete database class, which this
// source includes.
CExport_TesterNames::~CExport_TesterNames() = default;

void CExport_TesterNames::Run() {
    if (CollectEmployees()) Export();
}

// An empty table is reported before the cursor is opened, and the false result keeps Run from
// asking or connecting at all.
bool CExport_TesterNames::CollectEmployees() {
    AW::CRoCursor cursor(*hostDatabase, ZVRO::AwCEmployee::kClass);
    if (hostDatabase->GetRecordCount(ZVRO::AwCEmployee::kClass, 1) == 0) {
        DialogMessageBox(DialogText(texts::kNoEmployeeToSend), MB_OK | MB_ICONINFORMATION);
        return false;
    }
    cursor.Open1(1, true);
    for (; !cursor.isEof(); cursor.Next()) {
        auto* employee = static_cast<ZVRO::AwCEmployee*>(cursor.getCurRecord());
        if (!employee) continue;
        AnsiString name = employee->GetF_FIRST_NAME();
        // The blank is added only after a first name, so an employee with just a last name does
        // not start with a space.
        if (!name.IsEmpty()) name += " ";
        name += employee->GetF_LAST_NAME();
        employees.push_back({employee->GetF_NO(), name});
    }
    return !employees.empty();
}

// Both questions come before the connection, so declining the second one leaves the instrument
// untouched. The answer about emptying is only carried along; SendNames acts on it.
bool CExport_TesterNames::Export() {
    // Yes empties the instrument's list first; No adds to what it holds.
    bool clearFirst =
        DialogMessageBox(DialogText(texts::kEmptyTesterListFirst), MB_YESNO | MB_ICONQUESTION) == IDYES;
    {
        BTL::GAuto_FormPtr<TDLG_ImportInfo> page;
        page->ForExport();
        if (!page->ExecuteQuestion(DialogText(texts::kSendReplacesInstrumentData))) return false;
    }
    if (!ConnectInstrument(driver, progressForm.Driver(), true)) return false;
    return SendNames(clearFirst);
}

// True means that each command succeeded and no tester was refused. Expects the driver that Export
// connected.
bool CExport_TesterNames::SendNames(bool clearFirst) {
    bool ok = true;
    int added = 0;
    // A tester whose number or name holds a line break cannot go on a command line; the others
    // go all the same, and the summary names it.
    UnicodeString refused;
    UnicodeString portError;
    TDLG_PROGRESSBAR& form = progressForm.Form();
    form.PrepareConnection(1000);
    form.StartPhase();
    if (driver) {
        try {
            // Asked before the clearing and the first name, so a fixed list is never altered.
            if (!driver->IsSelectionListEditable()) {
                driver.reset();
                form.StopPhase();
                DialogMessageBox(DialogText(texts::kTesterListUnchangeable), MB_OK | MB_ICONINFORMATION);
                return false;
            }
            // If clearing fails, ok turns false and the loop below does not start.
            if (!employees.empty() && clearFirst) ok = driver->ClearSelectionList();
            for (size_t i = 0; i < employees.size() && ok; ++i) {
                if (!IsSendableTester(employees[i])) {
                    refused += (refused.IsEmpty() ? u"" : u", ") + TesterText(employees[i]);
                    continue;
                }
                bool wasAdded = false;
                // The result says whether the command worked, wasAdded whether the name counts.
                // With five employees, the second refused and the fourth failing, added is 2 and
                // the fifth is not tried.
                ok = driver->AddSelectionListItem(employees[i], wasAdded, &progressForm.Driver());
                if (wasAdded) ++added;
            }
            // Has to be read before the driver is released below.
            if (!ok) portError = driver->PortErrorNote();
            form.SetPosition(form.GetMax());
            Sleep(150);
        } catch (const EProgressException&) {
            // Ends without the summary, whereas the general handler below runs on to it.
            form.StopPhase();
            driver.reset();
            return false;
        } catch (const Exception& e) {
            ok = false;
            form.StopPhase();
            if (!e.Message.IsEmpty()) DialogMessageBox(e.Message, MB_OK | MB_ICONERROR);
        }
    } else {
        // Without a driver the user gets the failure summary with a count of 0.
        ok = false;
    }
    driver.reset();
    form.StopPhase();
    UnicodeString more;
    if (!portError.IsEmpty()) more += u"\n\n" + portError;
    if (!refused.IsEmpty()) more += u"\n\n" + DialogText(texts::kTesterNotSendable) + refused;
    if (!ok) {
        // A failed command or a full list: the names sent so far stay, and the user learns it.
        DialogMessageBox(DialogText(texts::kNotAllTesterNamesSent) + IntToStr(added) + more,
                         MB_OK | MB_ICONWARNING);
        return false;
    }
    DialogMessageBox(DialogText(texts::kTesterNamesSent) + IntToStr(added) + more,
                     MB_OK | (refused.IsEmpty() ? MB_ICONINFORMATION : MB_ICONWARNING));
    // Refused testers alone still make the result false, even though the message says the names
    // were sent.
    return refused.IsEmpty();
}

}  // namespace VARN_M
