/*
 * Builds the about form in code, fills it from the current framework object and turns keys and
 * mouse gestures into popup menus, links and Explorer windows. The constructor creates the
 * controls first, since FillInfo and ApplyColourScheme write into them. FillInfo also has
 * SetMailSubject prepare the link that OpenMailLink later launches, and ApplyColourScheme stores
 * the host version that decides whether the company icon returns after a mouse press. A
 * transparent image over the client area receives the mouse there: a click closes the form, a
 * right press with Ctrl or Shift opens a menu.
 */
#include "dialogs/U_AWU_DLG_Info.h"

#include "addin/AWU_AAddIn.h"
#include "addin/AWU_IniFile.h"
#include "baselib/config/Btl_paths.h"
#include "baselib/forms/BTL_MessageBox.h"
#include "baselib/system/WIN_Icon.h"
#include "dialogs/U_AWU_SupportFile.h"
#include "dialogs/VARN_M_FormControls.h"
#include "platform/ids/IDS_PROC.h"
#include "platform/vcl/DateTimeFormat.h"
#include "platform/vcl/Exceptions.h"
#include "platform/vcl/Icons.h"
#include "platform/vcl/IniFiles.h"
#include "platform/vcl/SysUtils.h"
#include "platform/win/Kernel32.h"
#include "platform/win/Mmsystem.h"
#include "platform/win/Shell.h"

namespace {

const char16_t kSection[] = u"ids_AWU";
const char16_t kFirmName[] = u"BROVEK GmbH";
// Colour values in the platform's encoding, blue in the high byte.
constexpr TColor kOlderBand = 0xFEE5CB;
constexpr TColor kOlderTester = 0xFAF5EB;
// Read as blue, green, red this is 76, C8, FE, a light orange, while the older band is FE, E5, CB,
// a light blue.
constexpr TColor kNewerBand = 0x76C8FE;
constexpr TColor kNewerTester = 0xB1E4FF;

UnicodeString Ids(const char16_t* key) { return I18N_Value(kSection, key); }

using VARN_M::MakeControl;

// True only for an existing path that is not a folder; a path that cannot be queried yields
// INVALID_FILE_ATTRIBUTES and counts as no file.
bool IsFile(const UnicodeString& name) {
    DWORD a = GetFileAttributesW(name.c_str());
    return a != INVALID_FILE_ATTRIBUTES && !(a & FILE_ATTRIBUTE_DIRECTORY);
}

// The null module handle stands for the executable of the running process, not for the library
// that holds this code. If the call fails, the length is 0 and the result is empty.
UnicodeString HostExecutable() {
    char16_t buf[MAX_PATH * 4] = {};
    DWORD n = GetModuleFileNameW(nullptr, buf, MAX_PATH * 4);
    return UnicodeString(buf, static_cast<int>(n));
}

// The "/select," switch makes the Explorer open the containing folder with the file marked; the
// file itself is not opened.
void ShowInExplorer(const UnicodeString& file) {
    UnicodeString parameters = u"/select," + file;
    ShellExecuteW(nullptr, u"open", u"explorer.exe", parameters.c_str(), u"", SW_SHOWNORMAL);
}

}  // namespace

TINFO_DLG::TINFO_DLG(TComponent* owner) : TForm(owner) {
    SetName(u"INFO_DLG");
    SetClientWidth(364);
    SetClientHeight(343);
    SetBorderStyle(bsSingle);
    SetFormStyle(fsStayOnTop);
    SetPosition(poScreenCenter);
    // The form must see keys before the focused control does, or FormKeyPress would miss them.
    SetKeyPreview(true);

    fPnl_Top = new TPanel(this);
    fPnl_Top->SetName(u"fPnl_Top");
    fPnl_Top->SetParent(this);
    fPnl_Top->SetCaption(UnicodeString());
    fPnl_Top->SetBounds(0, 0, 364, 38);
    fPnl_Top->SetAlign(alTop);
    fLbl_Top = MakeControl<TLabel>(this, fPnl_Top, u"fLbl_Top", 40, 8, 284, 22);
    fImg_Icon_Application = MakeControl<TImage>(this, fPnl_Top, u"fImg_Icon_Application", 3, 3, 32, 32);
    fImg_Icon_COMPANY = MakeControl<TImage>(this, fPnl_Top, u"fImg_Icon_COMPANY", 326, 3, 35, 32);
    fImg_Icon_COMPANY->SetStretch(true);
    fImg_Icon_COMPANY->SetHint(kFirmName);
    fImg_Icon_COMPANY->OnMouseDown = TMouseEvent(this, &TINFO_DLG::fImg_Icon_COMPANYMouseDown);
    fImg_Icon_COMPANY->OnMouseUp = TMouseEvent(this, &TINFO_DLG::fImg_Icon_COMPANYMouseUp);
    OnHide = TNotifyEvent(this, &TINFO_DLG::FormHide);
    // Shares its place with the company icon: both end at x = 361 (309 + 52 and 326 + 35). The
    // mouse handlers show one and hide the other.
    fImg_Icon_Developer_Initials = MakeControl<TImage>(this, fPnl_Top, u"fImg_Icon_Developer_Initials", 309, 3, 52, 32);
    fImg_Icon_Developer_Initials->SetVisible(false);
    fImg_TestDev = MakeControl<TImage>(this, this, u"fImg_TestDev", 8, 48, 353, 193);
    fImg_TestDev->SetCenter(true);
    fLbl_AddInFor = MakeControl<TLabel>(this, this, u"fLbl_AddInFor", 8, 48, 353, 22);
    fLbl_TesterName = MakeControl<TLabel>(this, this, u"fLbl_TesterName", 0, 240, 360, 22);
    fLbl_Manufacturer = MakeControl<TLabel>(this, this, u"fLbl_Manufacturer", 0, 261, 360, 22);
    fLbl_Version = MakeControl<TLabel>(this, this, u"fLbl_Version", 8, 289, 200, 16);
    fLbl_KernelVersion = MakeControl<TLabel>(this, this, u"fLbl_KernelVersion", 269, 289, 90, 16);
    fPnl_Bottom = new TPanel(this);
    fPnl_Bottom->SetName(u"fPnl_Bottom");
    fPnl_Bottom->SetParent(this);
    fPnl_Bottom->SetCaption(UnicodeString());
    fPnl_Bottom->SetBounds(0, 312, 364, 31);
    fPnl_Bottom->SetAlign(alBottom);
    fLbl_CopyRight = MakeControl<TLabel>(this, fPnl_Bottom, u"fLbl_CopyRight", 60, 0, 244, 31);
    fImg_WWW_COMPANY = new TImage(this);
    fImg_WWW_COMPANY->SetName(u"fImg_WWW_COMPANY");
    fImg_WWW_COMPANY->SetParent(fPnl_Bottom);
    fImg_WWW_COMPANY->SetBounds(0, 0, 60, 33);
    fImg_WWW_COMPANY->OnClick = TNotifyEvent(this, &TINFO_DLG::fImg_WWW_COMPANYClick);
    fImg_Email_COMPANY = new TImage(this);
    fImg_Email_COMPANY->SetName(u"fImg_Email_COMPANY");
    fImg_Email_COMPANY->SetParent(fPnl_Bottom);
    fImg_Email_COMPANY->SetBounds(304, 0, 60, 33);
    fImg_Email_COMPANY->OnMouseDown = TMouseEvent(this, &TINFO_DLG::fImg_Email_COMPANYMouseDown);
    // These bounds are provisional: FillInfo aligns the image to the client area at its end. There
    // it lies over the labels and takes their mouse events, which is why it gets its own click and
    // mouse-down handlers.
    fImg_OverImage = new TImage(this);
    fImg_OverImage->SetName(u"fImg_OverImage");
    fImg_OverImage->SetParent(this);
    fImg_OverImage->SetBounds(0, 38, 364, 8);
    fImg_OverImage->SetTransparent(true);
    fImg_OverImage->OnClick = TNotifyEvent(this, &TINFO_DLG::fImg_OverImageClick);
    fImg_OverImage->OnMouseDown = TMouseEvent(this, &TINFO_DLG::FormMouseDown);

    fPopMenu_Menu1 = new TPopupMenu(this);
    fPopMenu_Menu1->SetName(u"fPopMenu_Menu1");
    fPopMenu_Menu2 = new TPopupMenu(this);
    fPopMenu_Menu2->SetName(u"fPopMenu_Menu2");
    fPopMenu_Menu3 = new TPopupMenu(this);
    fPopMenu_Menu3->SetName(u"fPopMenu_Menu3");
    fMenuItem_IniFile1 = Item(fPopMenu_Menu1, u"fMenuItem_IniFile1", u"Ini-File", &TINFO_DLG::fMenuItem_IniFile1Click);
    fMenuItem_LogFile1 = Item(fPopMenu_Menu1, u"fMenuItem_LogFile1", u"Log-File", &TINFO_DLG::fMenuItem_LogFile1Click);
    fMenuItem_DatFile1 = Item(fPopMenu_Menu1, u"fMenuItem_DatFile1", u"Dat-File", &TINFO_DLG::fMenuItem_DatFile1Click);
    fMenuItem_Supportmode1 =
        Item(fPopMenu_Menu2, u"fMenuItem_Supportmode1", u"Support mode", &TINFO_DLG::fMenuItem_Supportmode1Click);
    // Just a starting value; FormMouseDown has UpdateSupportMenu set the mark from the settings
    // file before it opens this menu.
    fMenuItem_Supportmode1->SetChecked(true);
    fMenuItem_Supportfile1 =
        Item(fPopMenu_Menu2, u"fMenuItem_Supportfile1", u"E-Mail - Support file", &TINFO_DLG::fMenuItem_Supportfile1Click);
    fMenuItem_MailAddInRequest = Item(fPopMenu_Menu3, u"fMenuItem_MailAddInRequest", u"E-Mail - Addin request",
                                      &TINFO_DLG::fMenuItem_MailAddInRequestClick);
    // Runs the same handler as fMenuItem_Supportfile1, but UpdateSupportMenu does not touch this
    // item, so it stays enabled when the support mode is off.
    fMenuItem_MailSupportData = Item(fPopMenu_Menu3, u"fMenuItem_MailSupportData", u"E-Mail - Support data",
                                     &TINFO_DLG::fMenuItem_Supportfile1Click);
    OnKeyPress = TKeyPressEvent(this, &TINFO_DLG::FormKeyPress);
    OnMouseDown = TMouseEvent(this, &TINFO_DLG::FormMouseDown);

    // FillInfo is virtual, but during construction C++ calls the version of this class, so an
    // override in a derived class does not run here.
    FillInfo();
    AWU::AAddIn* fw = AWU::AAddIn::CurrentFramework();
    // Without a framework the version is empty, which sorts before "8F04" and gives the older
    // scheme.
    ApplyColourScheme(fw ? fw->GetAppVersionNo() : UnicodeString());
}

// The first differing character decides: "8E20" is older because E sorts before F, "9000" is
// newer, and "8F04" itself counts as newer.
bool TINFO_DLG::IsNewerHost(const UnicodeString& hostVersion) {
    // Ordinal text comparison: "A" counts as newer than "8F04", as the host's versions run.
    return hostVersion.str().compare(u"8F04") >= 0;
}

void TINFO_DLG::ApplyColourScheme(const UnicodeString& hostVersion) {
    hostVersion_ = hostVersion;
    const bool newer = IsNewerHost(hostVersion);
    fPnl_Top->SetColor(newer ? kNewerBand : kOlderBand);
    fLbl_CopyRight->SetColor(newer ? kNewerBand : kOlderBand);
    fLbl_TesterName->SetColor(newer ? kNewerTester : kOlderTester);
    fImg_Icon_COMPANY->SetVisible(!newer);
}

void TINFO_DLG::LoadTesterPicture() {
    if (fImg_TestDev->HasPicture()) return;
    // The library carries no picture resource; the documents folder may hold one.
    AWU::AAddIn* fw = AWU::AAddIn::CurrentFramework();
    // The file name is appended without a separator, so the folder has to end in one.
    UnicodeString file = fw ? fw->GetDocsPath(true) + u"Image.bmp" : UnicodeString();
    if (!file.IsEmpty() && IsFile(file)) {
        fImg_TestDev->SetPicture(file, fImg_TestDev->GetWidth(), fImg_TestDev->GetHeight());
        return;
    }
    fLbl_AddInFor->SetCaption(UnicodeString());
    // A provisional text: FillInfo calls SetAddInForText afterwards, which replaces it with the
    // translated one.
    fLbl_AddInFor->SetCaption(u"AddIn:");
    fLbl_AddInFor->Repaint();
    // Without a picture the form gives up the picture's height except for the label line: with the
    // design heights 193 and 22 it shrinks by 171 pixels.
    SetClientHeight(GetClientHeight() - (fImg_TestDev->GetHeight() - fLbl_AddInFor->GetHeight()));
}

void TINFO_DLG::ShowApplicationIcon(const UnicodeString& executable) {
    UnicodeString source = executable;
    UnicodeString appIni = BTL::GetProductPath() + u"Application.ini";
    if (IsFile(appIni)) {
        // The executable doubles as the default value, so getting it back means that the entry is
        // absent. Only a value really read from the file is taken relative to the product folder.
        UnicodeString value = TIniFile(appIni).ReadString(u"Application", u"IconFile", executable);
        if (value != executable) source = BTL::GetProductPath() + value;
    }
    TIcon icon;
    icon.SetHandle(WIN::ExtractIconW(source, 0));
    if (!icon.Empty()) ShowIcon(fImg_Icon_Application, icon);
}

void TINFO_DLG::AssignWindowIcon(HMODULE module) {
    // An icon that is set already is kept, and other border styles get none here.
    if ((GetBorderStyle() != bsSingle && GetBorderStyle() != bsSizeable) || !GetIcon()->Empty()) return;
    // LoadIconW answers null for a name the module does not contain, so the order of the names is
    // their priority.
    for (const char16_t* name : {u"ADDINICON", u"MAINICON"}) {
        if (HICON icon = LoadIconW(module, name)) {
            GetIcon()->SetHandle(icon);
            return;
        }
    }
    if (Application) GetIcon()->Assign(Application->GetIcon());
}

// The form is the owner and frees the item; the menu only lists it. The handler is bound to this
// form, so several items can share one.
TMenuItem* TINFO_DLG::Item(TPopupMenu* menu, const char16_t* name, const char16_t* caption,
                           void (TINFO_DLG::*handler)(TObject*)) {
    TMenuItem* item = new TMenuItem(this);
    item->SetName(name);
    item->SetCaption(caption);
    item->OnClick = TNotifyEvent(this, handler);
    menu->GetItems()->Add(item);
    return item;
}

// The height changes here and in LoadTesterPicture are relative to the present client height, so
// this method counts on running once per form.
void TINFO_DLG::FillInfo() {
    AWU::AAddIn* fw = AWU::AAddIn::CurrentFramework();
    // An exception while the version data is read is reported below and does not stop the method:
    // title, icons, hints and mail link are still set afterwards.
    try {
        if (fw) {
            fLbl_CopyRight->SetCaption(fw->GetCopyrightText());
            UnicodeString month;
            try {
                month = FormatDateTime(u"  (mmm, yyyy) ", fw->GetFileDate());
            } catch (const Exception&) {
                // A version record whose date cannot be read still shows its version.
            }
            fLbl_Version->SetCaption(u" Version: " + fw->GetFileVersion() + month);
            fLbl_KernelVersion->SetCaption(u" (ZV" + fw->GetAppVersionNo() + u") ");
            UnicodeString product = fw->GetProductName();
            int bracket = product.Pos(u"]");
            // Takes what follows the first "]", or the whole name if there is none. "[X]Ann;Bob"
            // has the bracket at 3, so the text from position 4, "Ann;Bob", remains, and the next
            // step makes it "Ann," and "Bob" on two lines.
            UnicodeString tester = bracket > 0 ? product.SubString(bracket + 1, product.Length()) : product;
            tester = StringReplace(tester, u";", u",\n", rfReplaceAll);
            int lines = 1;
            for (int i = 1; i <= tester.Length(); ++i) lines += tester[i] == u'\n' ? 1 : 0;
            // Read before the label is resized, because both calculations below need the height of
            // a single line. For two lines and a height of 22 the form grows by 22 pixels and the
            // label becomes 2 * 19 = 38 high.
            const int designHeight = fLbl_TesterName->GetHeight();
            SetClientHeight(GetClientHeight() + (lines - 1) * designHeight);
            fLbl_TesterName->SetCaption(tester);
            fLbl_TesterName->SetHeight(lines * (designHeight - 3));
            fLbl_Manufacturer->SetCaption(fw->GetCompanyName());
        }
    } catch (const Exception& e) {
        BTL::MessageBoxW((Ids(u"IDS_InitException") + u" " + e.Message).c_str(), MB_OK | MB_ICONERROR);
    }
    fLbl_Top->SetCaption((fw ? fw->GetAppTitle() : UnicodeString()) + u" - AddIn");
    ShowApplicationIcon(HostExecutable());
    fImg_Icon_Application->SetHint(fw ? fw->GetAppTitle() : UnicodeString());
    // kSection is passed for its address, which lies in this module, and not for its text.
    AssignWindowIcon(ModuleOfAddress(kSection));
    LoadTesterPicture();
    SetTitle(BuildTitle());
    SetMailSubject(BuildMailSubject());
    // An empty text makes each of these three setters fall back to its translated default.
    SetAddInForText(UnicodeString());
    SetWebLinkHint(UnicodeString());
    SetMailLinkHint(UnicodeString());
    fImg_OverImage->SetAlign(alClient);
}

void TINFO_DLG::SetTitle(const UnicodeString& text) { SetCaption(text.IsEmpty() ? Ids(u"IDS_AboutTheAddIn") : text); }

void TINFO_DLG::SetAddInForText(const UnicodeString& text) {
    fLbl_AddInFor->SetCaption((text.IsEmpty() ? Ids(u"IDS_AddInFor") : text) + u":");
}

void TINFO_DLG::SetWebLinkHint(const UnicodeString& text) {
    fImg_WWW_COMPANY->SetHint(text.IsEmpty() ? Ids(u"IDS_VisitCOMPANYatWWW") : text);
}

void TINFO_DLG::SetMailLinkHint(const UnicodeString& text) {
    fImg_Email_COMPANY->SetHint(text.IsEmpty() ? Ids(u"IDS_SendEmailToCOMPANY") : text);
}

// Subject and link change together, because OpenMailLink launches the stored link as it is. The
// support address is read here too, so a changed address takes effect at the next call.
void TINFO_DLG::SetMailSubject(const UnicodeString& text) {
    mailSubject_ = text.IsEmpty() ? BuildMailSubject() : text;
    // Escaped, so that a subject holding "&" or "?" cannot change the link.
    mailLink_ = u"mailto:" + AWU::EscapeForMailto(AWU::SupportEMailAddress()) + u"?subject=" +
                AWU::EscapeForMailto(mailSubject_);
}

int TINFO_DLG::Execute() { return ShowModal(); }

UnicodeString TINFO_DLG::BuildTitle() {
    AWU::AAddIn* fw = AWU::AAddIn::CurrentFramework();
    return Ids(u"IDS_AboutThe") + u" " + (fw ? fw->GetAddInName() : UnicodeString()) + u" - AddIn";
}

UnicodeString TINFO_DLG::BuildMailSubject() {
    AWU::AAddIn* fw = AWU::AAddIn::CurrentFramework();
    UnicodeString caption = fw ? fw->GetCaption() : UnicodeString();
    // Drops everything up to the first separator: in "Suite - Tool" it stands at 6, and the text
    // from position 9 is "Tool". A caption without a separator is used whole.
    int dash = caption.Pos(u" - ");
    if (dash > 0) caption = caption.SubString(dash + 3, caption.Length());
    return Ids(u"IDS_QuestionAboutAddIn") + u" " + caption;
}

// Brings menu 2 in line with the settings file, which is read anew on each call. If the key is
// absent, both items are disabled; if it is present, the mode can be switched, but the support
// file item is usable only while the mode is on.
void TINFO_DLG::UpdateSupportMenu() {
    AWU::CIniFile ini;
    ini.ReadAll();
    if (ini.ValueExists(u"COMMUNICATION", u"Support mode on")) {
        fMenuItem_Supportmode1->SetEnabled(true);
        fMenuItem_Supportmode1->SetChecked(ini.supportModeOn);
        fMenuItem_Supportfile1->SetEnabled(ini.supportModeOn);
    } else {
        fMenuItem_Supportmode1->SetChecked(false);
        fMenuItem_Supportmode1->SetEnabled(false);
        fMenuItem_Supportfile1->SetEnabled(false);
    }
}

void TINFO_DLG::OpenMailLink() { ShellExecuteW(nullptr, u"open", mailLink_.c_str(), u"", u"", SW_SHOWNORMAL); }

// Esc (27) and Enter (13) close the form. A lower-case "y" opens menu 1 at the top left corner of
// the screen, since Popup takes screen coordinates.
void TINFO_DLG::FormKeyPress(TObject*, char16_t& key) {
    if (key == 27 || key == 13) Close();
    if (key == u'y') fPopMenu_Menu1->Popup(0, 0);
}

void TINFO_DLG::FormMouseDown(TObject*, TMouseButton button, TShiftState shift, int x, int y) {
    if (button != mbRight) return;
    // The sets are compared as a whole and include the right button itself, so a press with Ctrl
    // and Shift together opens neither menu.
    const TShiftState ctrl = TShiftState() << ssCtrl << ssRight;
    const TShiftState shiftKey = TShiftState() << ssShift << ssRight;
    if (shift == ctrl) {
        fPopMenu_Menu1->Popup(GetLeft() + x + 4, GetTop() + y + 4);
    } else if (shift == shiftKey) {
        UpdateSupportMenu();
        fPopMenu_Menu2->Popup(GetLeft() + x + 4, GetTop() + y + 4);
    }
}

// Any button swaps the two icons for as long as it is held. The sound goes on after the release;
// FormHide is what ends it.
void TINFO_DLG::fImg_Icon_COMPANYMouseDown(TObject*, TMouseButton, TShiftState, int, int) {
    fImg_Icon_COMPANY->SetVisible(false);
    fImg_Icon_Developer_Initials->SetVisible(true);
    PlayInfoSound(true);
}

// The result of the sound call is not checked: the add-in carries no sound of its own.
void TINFO_DLG::PlayInfoSound(bool on) {
    // The flag keeps a second press from starting the loop again. SND_LOOP needs SND_ASYNC, with
    // which the call returns at once while the sound repeats.
    if (on && !soundPlaying_) {
        PlaySoundW(u"INFOSOUND", ModuleOfAddress(kSection), SND_RESOURCE | SND_LOOP | SND_ASYNC);
        soundPlaying_ = true;
    } else if (!on && soundPlaying_) {
        // A null sound name stops the sound that is playing.
        PlaySoundW(nullptr, ModuleOfAddress(kSection), SND_SYNC);
        soundPlaying_ = false;
    }
}

void TINFO_DLG::FormHide(TObject*) { PlayInfoSound(false); }

void TINFO_DLG::fImg_Icon_COMPANYMouseUp(TObject*, TMouseButton, TShiftState, int, int) {
    // Under the newer scheme the company icon is meant to stay hidden, so it returns only for an
    // older host.
    if (!IsNewerHost(hostVersion_)) fImg_Icon_COMPANY->SetVisible(true);
    fImg_Icon_Developer_Initials->SetVisible(false);
}

void TINFO_DLG::fImg_Email_COMPANYMouseDown(TObject*, TMouseButton button, TShiftState, int x, int y) {
    if (button != mbLeft) return;
    // The mouse position is relative to the image, so the offsets of image, panel and form are
    // added up: with the form at 100, the panel at 0, the image at 304 and x = 10 the menu opens
    // at 418.
    fPopMenu_Menu3->Popup(GetLeft() + fPnl_Bottom->GetLeft() + fImg_Email_COMPANY->GetLeft() + x + 4,
                          GetTop() + fPnl_Bottom->GetTop() + fImg_Email_COMPANY->GetTop() + y + 4);
}

void TINFO_DLG::fImg_OverImageClick(TObject*) { Close(); }

void TINFO_DLG::fImg_WWW_COMPANYClick(TObject*) {
    UnicodeString site = AWU::SupportWebSite();
    ShellExecuteW(nullptr, u"open", site.c_str(), u"", u"", SW_SHOWNORMAL);
}

void TINFO_DLG::fMenuItem_IniFile1Click(TObject*) {
    if (auto* fw = AWU::AAddIn::CurrentFramework()) ShowInExplorer(fw->GetIniFileName());
}
void TINFO_DLG::fMenuItem_LogFile1Click(TObject*) {
    if (auto* fw = AWU::AAddIn::CurrentFramework()) ShowInExplorer(fw->GetComLogFileName());
}
void TINFO_DLG::fMenuItem_DatFile1Click(TObject*) {
    if (auto* fw = AWU::AAddIn::CurrentFramework()) ShowInExplorer(fw->GetDatFileName());
}

// Inverts the mark that UpdateSupportMenu set when the menu opened; the item itself is not changed
// here. The settings are read first, so that WriteAll starts from their present state.
void TINFO_DLG::fMenuItem_Supportmode1Click(TObject*) {
    AWU::CIniFile ini;
    ini.ReadAll();
    ini.SetSupportMode(!fMenuItem_Supportmode1->GetChecked());
    ini.WriteAll();
}

void TINFO_DLG::fMenuItem_Supportfile1Click(TObject*) { AWU::SendSupportFile(); }

void TINFO_DLG::fMenuItem_MailAddInRequestClick(TObject*) { OpenMailLink(); }
