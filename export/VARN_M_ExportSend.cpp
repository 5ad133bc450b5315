// Sending the stored export container: read back, uploaded as database and sequences, the
// connection closed after every transmission.
#include "platform/win/Kernel32.h"

#include "dialogs/U_VARNM_PROGRESSBAR.h"
#include "dialogs/VARN_M_DialogServices.h"
#include "export/VARN_M_Export.h"
#include "export/VARN_M_ExportTexts.h"
#include "export/VARN_M_ExportTransmission.h"
#include "instrument/VARN_M_Connection.h"
#include "instrument/VARN_M_Container.h"
#include "instrument/VARN_M_Driver.h"

namespace VARN_M {

bool LoadExportText(const UnicodeString& fileName, AnsiString& text) {
    text = LoadDataFileText(fileName);
    return !text.IsEmpty();
}

bool TransmitExport(const AnsiString& text, std::unique_ptr<CDriver>& driver, CExportProgress& progress, bool machines) {
    bool result = false;
    TDLG_PROGRESSBAR& form = progress.Form();
    form.PrepareConnection(1000);
    form.StartPhase();
    if (driver) {
        try {
            if (!machines) form.StopPhase();
            // A Cancel pressed while the phase showed, or as it stopped, is seen here: the
            // upload's own phases start afresh and would forget it.
            progress.Driver().CheckCancel();
            result = driver->UploadDatabase(text, &progress.Driver());
            if (machines) form.SetPosition(form.GetMax());
            Sleep(50);
            if (result) {
                if (machines) form.StopPhase();
                form.PrepareSequencesUpload();
                form.StartPhase();
                // The database is what counts; the driver tells of a refused sequences upload.
                driver->UploadSequences(&progress.Driver());
                form.SetPosition(form.GetMax());
                Sleep(50);
            }
        } catch (const EProgressException&) {
            AbortTransfer(driver, progress.Driver());
            return false;
        } catch (const Exception& e) {
            // A port or platform failure: the user learns why nothing arrived.
            result = false;
            form.StopPhase();
            if (!e.Message.IsEmpty()) DialogMessageBox(e.Message, MB_OK | MB_ICONERROR);
        }
    }
    driver.reset();
    form.StopPhase();
    // The driver names what the instrument refused; this says that nothing arrived, also where
    // the driver stays silent (no answer to the set command, a line lost).
    if (!result) DialogMessageBox(DialogText(texts::kDataNotSent), MB_OK | MB_ICONWARNING);
    return result;
}

bool CExport::LoadExportFile(const UnicodeString& fileName, AnsiString& text, bool) {
    return LoadExportText(fileName, text);
}

bool CExport::SendExportFile(const UnicodeString& fileName, bool flag) {
    AnsiString text;
    if (!LoadExportFile(fileName, text, flag)) return false;
    return Send(text);
}

bool CExport::Send(const AnsiString& text) { return TransmitExport(text, driver, progressForm, false); }

}  // namespace VARN_M
