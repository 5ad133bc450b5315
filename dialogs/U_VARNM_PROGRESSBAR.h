// The add-in's progress window: fourteen fixed phases, each with its caption, first text line,
// bar maximum and second line; the task runs on the user-interface thread and looks at Cancel
// at the steps it chooses.
#pragma once

#include "baselib/forms/U_btl_progressdlg.h"

class TDLG_PROGRESSBAR : public TProgressDLG {
    ZENTA_CLASS(TDLG_PROGRESSBAR, TProgressDLG)
public:
    explicit TDLG_PROGRESSBAR(TComponent* owner = nullptr);

    TLabel* FLabel3;
    TLabel* FLabel0;

    void PrepareDetection();
    void PrepareConnection(int max);
    // A data file is read (the import from a file), as the connection phase for the instrument.
    void PrepareFileRead(int max);
    void PrepareXmlImport(int max);
    void PrepareTranslationRead();
    void PrepareSequencesRead();
    void PrepareSequencesUpload();
    void PrepareLanguageRead(int max);
    void PrepareDatabaseImport(int max);
    void PrepareMeasurementConvert(int max);
    void PrepareResultWrite(int max);
    void PrepareUploadSetup(int max);
    void PrepareExportCollect(int max);
    void PrepareMissingParameters(int max);
    void PrepareDatabaseUpload(int max);
    // The instrument is asked to end a cancelled transfer: no bar, no Cancel button.
    void PrepareAbort();

    // Shows the window for the prepared phase. A Cancel pressed before, in a phase that had no
    // step to see it, is kept: the task's next checking step ends the task.
    void StartPhase();
    void StopPhase();
    // One step and the message loop; the first two throw the cancel value when the user cancelled.
    void StepAndCheckCancel();
    void StepBelowThreeQuarters();
    void StepWithoutCancel();
    // The user's cancel, thrown once: the task that catches it has handled it.
    void ThrowPendingCancel();
    // Whether the user cancelled; the cancel counts as handled.
    bool TakeUserCancel();
    void SetPositionNow(int position);
    void SetDetailText(const UnicodeString& text);

    void FormShow(TObject* sender);
    void FormHide(TObject* sender);
    void FormClose(TObject* sender, TCloseAction& action);
    void fBtn_CancelClick(TObject* sender);
    void fTimerTimer(TObject* sender);
    void FormKeyDown(TObject* sender, WORD& key, TShiftState shift);

private:
    void Phase(int textId, int max, const UnicodeString& text2, bool pump);
    // The base form's Prepare, keeping a cancel not yet handled.
    void PrepareKeepingCancel(int max, bool throwOnCancel, bool showCancel, const UnicodeString& text1,
                              const UnicodeString& text2);
    static void Pump();
};

extern TDLG_PROGRESSBAR* DLG_PROGRESSBAR;

// The text of a number of the add-in's language file. The language file is read by the add-in
// core, which does not exist yet; until it does, the number shows as "[number]".
UnicodeString ProgressBarText(int id);
