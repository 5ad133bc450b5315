/*
 * Puts the add-in's entries into the host's menus and carries out the commands they send.
 * BuildMenus creates the entries with this object as receiver, loads their pictures and sets the
 * document entries' first state. Later the host's commands arrive at Execute, where 200 refreshes
 * that state and the others open a document, the help or a dialog. CAddIn overrides Execute for
 * the import and export commands and passes the remaining numbers on to this one.
 */
#include "addin/VARN_M_CmdReceiver.h"

#include "addin/AWU_AAddIn.h"
#include "addin/VARN_M_AddInTexts.h"
#include "addin/VARN_M_Ci18n.h"
#include "baselib/forms/BTL_FormCreator.h"
#include "dialogs/U_AWU_DLG_Info.h"
#include "dialogs/U_VARNM_Settings.h"
#include "platform/vcl/Bitmap.h"
#include "platform/vcl/FileNames.h"
#include "platform/vcl/Menus.h"
#include "platform/win/Kernel32.h"

namespace VARN_M {
namespace {

// Serves as caption and also as an address inside this library, from which LoadItemBitmap finds
// the module that holds the pictures.
const char16_t kInstrument[] = u"KELDRIX ZENTA";

// A sub-item's picture from the library's own bitmap resources, into the platform menu item the
// host keeps for it. A host without one, or a missing resource: the item has no picture.
void LoadItemBitmap(AW::CMenuItem* item, const char16_t* resource) {
    auto* menuItem = item ? static_cast<TMenuItem*>(item->GetMenuItem()) : nullptr;
    if (!menuItem) return;
    try {
        // The module is looked up by address because the pictures are in this library, not in the
        // host's program file.
        menuItem->GetBitmap()->LoadFromResourceName(ModuleOfAddress(kInstrument), resource);
    } catch (const EResNotFound&) {
        // no such picture in the library: the item stays without one
    } catch (const EInvalidGraphic&) {
        // damaged picture: the item stays without one
    }
}

}  // namespace

CCmdReceiver::~CCmdReceiver() {
    // Only the entries made with Create are released here; the sub-items came from AddItem on the
    // info_ entries.
    for (auto* item : info_) AW::CMenuItem::Release(item);
    for (auto* item : settings_) AW::CMenuItem::Release(item);
    AW::CMenuItem::Release(import_);
    AW::CMenuItem::Release(export_);
    AW::CMenuItem::Release(machineExport_);
}

void CCmdReceiver::BuildMenus() {
    UnicodeString aboutText = Text(texts::kInformationCaption);
    UnicodeString settingsText = Text(texts::kMenuSettings);
    UnicodeString manualText = Text(texts::kMenuManual);
    UnicodeString helpText = Text(texts::kMenuHelp);
    UnicodeString hintsText = Text(texts::kMenuHints);
    UnicodeString settingsCaption = UnicodeString(kInstrument) + u" - " + settingsText;
    // The three work entries share this caption; menu and command number tell them apart.
    UnicodeString workCaption = UnicodeString(kInstrument) + u"\u2026";

    // The number after the caption is the host menu, so command 205 is offered in menus 2 and 36.
    settings_[0] = AW::CMenuItem::Create(this, 205, settingsCaption, 2, 5);
    settings_[1] = AW::CMenuItem::Create(this, 205, settingsCaption, 36, 5);
    import_ = AW::CMenuItem::Create(this, 206, workCaption, 36, 3);
    export_ = AW::CMenuItem::Create(this, 207, workCaption, 36, 4);
    machineExport_ = AW::CMenuItem::Create(this, 209, workCaption, 5, 4);
    const int menus[3] = {2, 20, 36};
    for (int i = 0; i < 3; ++i) info_[i] = AW::CMenuItem::Create(this, 200, kInstrument, menus[i], 7);
    // Needs the info_ entries from the loop above, since each sub-item is added to one of them.
    // The order of the AddItem calls is hints, manual, help, about.
    for (int i = 0; i < 3; ++i) {
        hints_[i] = info_[i]->AddItem(this, 202, hintsText);
        manual_[i] = info_[i]->AddItem(this, 203, manualText);
        help_[i] = info_[i]->AddItem(this, 204, helpText);
        about_[i] = info_[i]->AddItem(this, 201, aboutText);
    }
    for (int i = 0; i < 3; ++i) {
        LoadItemBitmap(about_[i], u"BMP_INFO");
        LoadItemBitmap(manual_[i], u"BMP_MANUAL");
        LoadItemBitmap(help_[i], u"BMP_HELP");
        LoadItemBitmap(hints_[i], u"BMP_HINTS");
    }
    EnableDocuments();
}

void CCmdReceiver::EnableDocuments() {
    AWU::AAddIn* fw = AWU::AAddIn::CurrentFramework();
    // Without a framework object there are no file names to test, so the entries keep their state.
    if (!fw) return;
    bool manual = FileExists(fw->GetManualFileName());
    // Help is asked of the framework, while manual and hints are tested as files.
    bool help = fw->HasHelp();
    bool hints = FileExists(fw->GetHintsFileName());
    for (auto* item : hints_)
        if (item) item->SetEnabled(hints);
    for (auto* item : manual_)
        if (item) item->SetEnabled(manual);
    for (auto* item : help_)
        if (item) item->SetEnabled(help);
}

// This only sets how the entries look; CAddIn::Execute tests the rights again before it runs a
// command.
void CCmdReceiver::EnableByRights(bool mayImport, bool mayExport) {
    if (import_) import_->SetEnabled(mayImport);
    if (export_) export_->SetEnabled(mayExport);
}

void CCmdReceiver::Execute(int command) {
    AWU::AAddIn* fw = AWU::AAddIn::CurrentFramework();
    switch (command) {
        case 200:
            EnableDocuments();
            break;
        case 202:
            // The release notes by their fixed name, whatever the language's hints document that
            // enables the item.
            if (fw) fw->OpenDocument(fw->GetAddInPath() + u"Docs\\Hinweise.rtf");
            break;
        case 203:
            if (fw) fw->OpenDocument(fw->GetManualFileName());
            break;
        // The braces are required: without them the jump to a later case label would cross the
        // initialisation of dialog, which does not compile.
        case 205: {
            BTL::GAuto_FormPtr<TDLG_Settings> dialog;
            dialog->Execute(0, false);
            break;
        }
        case 204:
            if (fw) fw->ShowHelp(0);
            break;
        case 201: {
            BTL::GAuto_FormPtr<TINFO_DLG> dialog;
            dialog->Execute();
            break;
        }
        default:
            break;
    }
}

}  // namespace VARN_M
