// The first page of an import: read the instrument (keeping a file or not) or read a file.
#pragma once

#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/StdCtrls.h"

class TDLG_Choice : public TForm {
    ZENTA_CLASS(TDLG_Choice, TForm)
public:
    explicit TDLG_Choice(TComponent* owner = nullptr);

    TRichEdit* fRE_Info;
    TPanel* GroupBox1;
    TRadioButton* fcxRB_Tester2DB1;
    TLabel* Lbl_Tester2DB1;
    TRadioButton* fcxRB_Tester2DB2;
    TLabel* Lbl_Tester2DB2;
    TRadioButton* fcxRB_File2DB;
    TButton* fcxBtn_OK;
    TButton* fcxBtn_Cancel;
    TButton* fcxBtn_Help;

    // Mode 0 reads the instrument into the working folder's import file, 1 reads it into a file
    // chosen here, 2 reads a chosen .zrq, .xml or .orq file. The last mode and file are kept in
    // the settings. On false the mode is unchanged.
    bool Execute(int& mode, UnicodeString& fileName);
    bool ChooseSaveFile();
    bool ChooseOpenFile();

    static constexpr const char16_t* kSaveFilter = u"ZRQ-Datei (*.zrq)|*.zrq";
    static constexpr const char16_t* kOpenFilter = u"ZRQ (*.zrq)|*.zrq|XML (*.xml)|*.xml|ORQ(*.orq)|*.orq";

    void Lbl_Tester2DB1Click(TObject* sender);
    void Lbl_Tester2DB2Click(TObject* sender);
    void ChoiceDblClick(TObject* sender);
    void fcxBtn_CancelClick(TObject* sender);
    void fcxBtn_HelpClick(TObject* sender);
    void FormKeyDown(TObject* sender, WORD& key, TShiftState shift);

private:
    UnicodeString fileName_;
};
