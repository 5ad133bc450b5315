// The add-in's options dialog: the settings on four tabs (communication, import, export, default
// parameters of the export), written back to the settings file when the user confirms.
#pragma once

#include <vector>

#include "addin/VARN_M_IniFile.h"
#include "dialogs/AWU_ComPrefs.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/Mask.h"
#include "platform/vcl/ScrollBox.h"
#include "platform/vcl/StdCtrls.h"

// Holds the options form's controls, event handlers and port data. The private Make, Build and
// Connect methods split the form's construction by page, and the Load and Store methods stand
// apart from them, so controls and the values they show are handled in separate steps. The
// handlers and control pointers are public, while the settings file, communication preferences and
// port lists are private and can be read outside only where an accessor exists.
class TDLG_Settings : public TForm {
    ZENTA_CLASS(TDLG_Settings, TForm)
public:
    // With the default null owner no VCL component frees the form, so whoever creates it must
    // delete it.
    explicit TDLG_Settings(TComponent* owner = nullptr);
    ~TDLG_Settings() override;

    // page 0, 1 or 2 among the visible tabs; hidePages hides the first three tabs. True when the
    // user left with OK (the settings are then stored and written).
    bool Execute(int page, bool hidePages);
    void StoreSettings();
    void LoadPortsList();

    // A handler's parameters must match its event type, here the single sender of TNotifyEvent; a
    // changed signature no longer binds to the event.
    void fcxBtn_OKClick(TObject* sender);
    void fcxBtn_HelpClick(TObject* sender);
    void PageControl1Change(TObject* sender);
    void fCB_StandardParameterClick(TObject* sender);
    void MaskEditClick(TObject* sender);
    void ComboBoxCloseUp(TObject* sender);
    void ScrollBoxClick(TObject* sender);
    // Handled is passed by reference: under the VCL's rule, setting it to true stops the default
    // wheel processing.
    void ScrollBoxMouseWheel(TObject* sender, TShiftState shift, int wheelDelta, TPoint mousePos, bool& handled);
    void ScrollBoxMouseWheelDown(TObject* sender, TShiftState shift, TPoint mousePos, bool& handled);
    void ScrollBoxMouseWheelUp(TObject* sender, TShiftState shift, TPoint mousePos, bool& handled);
    // The key comes by reference too, so a handler can use it up by setting it to 0.
    void FormKeyDown(TObject* sender, WORD& key, TShiftState shift);

    TPageControl* PageControl1;
    TTabSheet* TabSheet1;
    TTabSheet* TabSheet2;
    TTabSheet* TabSheet3;
    TTabSheet* TabSheet4;
    TLabel* FLabel_Port;
    TComboBox* fComboBox_Port;
    TLabel* Label2;
    TPanel* fP_softwareToDev2;
    TLabel *Label3, *Label4, *Label5, *Label6, *Label7, *Label8;
    TComboBox* fComA;
    TComboBox* fComB;
    TLabel* Label1;
    TComboBox* fCB_TaskKind;
    TCheckBox* fcxCB_ShowChoiceDLG;
    TCheckBox* fcxCB_AddGeneralTest;
    TCheckBox* fcxCB_ImportEI_UpdateDetails;
    TCheckBox* fcxCB_ImportPInst_NewLine;
    TCheckBox* fcxCB_machineFilter;
    TCheckBox* fcxCheckBoxMeasurementFilter;
    TLabel* Label9;
    TMaskEdit* fME_EndSleepTimeBetweenLines;
    TRadioGroup* fRG_AssortBeforExport;
    TCheckBox* fCB_ExportFacilityPart;
    TCheckBox* fCB_StandardParameter;
    TRadioGroup* fRG_ExportSequence;
    TCheckBox* fCB_DisplayAddToHistory;
    TScrollBox* ScrollBox;
    TLabel *Label16, *Label10, *Label11, *Label12, *Label13, *Label14, *Label15;
    TLabel *fL_NominalCurrent, *fL_RatedResidualCurrent, *fL_Rcd_Type, *fL_RCD_Kind, *fL_Circuit, *fL_Characteristic,
        *fL_NbOfCondution, *fL_C_NominalCurrent, *fL_CrossSection, *fL_TypeOfConduction, *fL_Equipement,
        *fL_EQUI_TypeOfConduction, *fL_EQUI_NbOfConduction, *fLEQUI_CrossSection;
    TMaskEdit *MaskEdit1, *MaskEdit2, *MaskEdit3, *MaskEdit4, *MaskEdit5, *MaskEdit6, *MaskEdit7;
    TComboBox *ComboBox1, *ComboBox2, *ComboBox3;
    TEdit *Edit6, *Edit8;
    TPanel* Panel1;
    TButton* fcxBtn_OK;
    TButton* fcxBtn_Cancel;
    TButton* fcxBtn_Help;

    // Dereferences the pointer without a check, so fIniFile must be set before the first call.
    VARN_M::CIniFile& IniFile() { return *fIniFile; }
    int TypeEntryCount() const { return fTypeEntryCount; }
    // Hands out the member itself, not a copy: later changes to the list show through the
    // reference, which must not outlive the form.
    const std::vector<int>& Ports() const { return fPorts; }

    // The index of the first item equal to the value, -1 when none is.
    static int FindItemIndex(TComboBox* box, const UnicodeString& value);

private:
    TTabSheet* MakeSheet(const char16_t* name, const UnicodeString& caption);
    void BuildButtons();
    void BuildPages();
    void BuildCommunicationPage();
    void BuildImportPage();
    void BuildExportPage();
    void BuildDefaultsPage();
    void ConnectEvents();
    void LoadPortSettings();
    void LoadTaskKinds();
    void StorePort();
    void CloseUpComboBoxes();

    // Has no initializer here, unlike the two members at the end, so the constructor has to set
    // it.
    VARN_M::CIniFile* fIniFile;
    AWU::CComPrefs fComPrefs;
    std::vector<int> fPorts;
    std::vector<UnicodeString> fPortNames;
    bool fWithTypeEntries = false;
    int fTypeEntryCount = 0;
};

// Only a declaration; exactly one source file must define the pointer.
extern TDLG_Settings* DLG_Settings;
