/*
 * Carries the communication settings between the settings object and the controls of a form, in
 * both directions. Load fills the controls and Store writes them back; a step whose control or
 * settings object is not set does nothing. The port box holds two runs of entries, automatic
 * detection by port type first and single ports after them. LoadPortsList builds both runs and
 * keeps their boundary in typeEntryCount_, and StorePort reads the selected index by that
 * boundary, so it needs a LoadPortsList before it and a box whose order has not changed since.
 */
#include "dialogs/AWU_ComPrefs.h"

#include "baselib/config/BTL_SettingRange.h"
#include "baselib/forms/BTL_MessageBox.h"
#include "instrument/Win_com_utilities.h"
#include "platform/ids/IDS_PROC.h"
#include "platform/vcl/Exceptions.h"
#include "platform/vcl/StringList.h"
#include "platform/vcl/SysUtils.h"

namespace AWU {
namespace {

const char16_t kSection[] = u"ids_AWU";

// The project's own Exception carries its text in Message; any other exception only has the narrow
// what(), which is converted.
UnicodeString MessageOf(const std::exception& e) {
    if (auto* x = dynamic_cast<const Exception*>(&e)) return x->Message;
    return UnicodeString(AnsiString(e.what()));
}

UnicodeString Location(const UnicodeString& where) {
    return u"Exception:\n----------------------\nLocation:\n\t" + where;
}

}  // namespace

// Nothing is put between the location and "Message:", so a line break there has to come from the
// caller's text.
void ShowGuardedException(const UnicodeString& location, const UnicodeString& message) {
    BTL::MessageBoxW((Location(location) + u"Message:\n\t" + message).c_str(), MB_OK | MB_ICONERROR);
}

// LoadPortsList and StorePort both split through here, so the position of an entry in the box is
// also its position in this list. An empty item is kept; the box labels it IDS_All.
std::vector<UnicodeString> CComPrefs::SplitPortTypes(const UnicodeString& types) {
    TStringList list;
    list.CommaText(types);
    std::vector<UnicodeString> items;
    for (int i = 0; i < list.Count(); ++i) items.push_back(list.Strings(i).Trim());
    return items;
}

// Only the pointer is kept and nothing here deletes it, so the settings object must outlive its
// use by Load and Store.
void CComPrefs::SetIniFile(CIniFile* iniFile) {
    iniFile_ = iniFile;
    I18N_SetSect(kSection);
}

void CComPrefs::SetPortsControl(TComboBox* box, bool withTypeEntries, bool withTypeNames) {
    ports_box_ = box;
    withTypeEntries_ = withTypeEntries;
    withTypeNames_ = withTypeNames;
}

void CComPrefs::Load() {
    struct Step {
        void (CComPrefs::*run)();
        const char16_t* name;
    };
    // The names serve the error box only. The calls go through member pointers to virtual methods,
    // so an override in a derived class is the one that runs.
    const Step steps[] = {{&CComPrefs::LoadDetectFlag, u"LoadDetectFlag"},
                          {&CComPrefs::LoadPortsList, u"LoadPortsList"},
                          {&CComPrefs::LoadDataFileMode, u"LoadDataFileMode"},
                          {&CComPrefs::LoadDetectTones, u"LoadDetectTones"}};
    for (const Step& s : steps) {
        try {
            (this->*s.run)();
        } catch (const std::exception& e) {
            ShowGuardedException(UnicodeString(u"CComPrefs::Load()::") + s.name + u"()\n", MessageOf(e));
        }
    }
}

// No guard here: if one step throws, the steps after it are not stored, while those before it
// already are.
void CComPrefs::Store() {
    StoreDetectFlag();
    StoreDetectTones();
    StorePort();
    StoreDataFileMode();
}

void CComPrefs::LoadDetectFlag() {
    if (iniFile_ && detectFlag_) detectFlag_->SetChecked(iniFile_->detectionActive);
}

void CComPrefs::LoadDetectTones() {
    if (iniFile_ && detectTones_) detectTones_->SetChecked(iniFile_->detectionSoundOn);
}

void CComPrefs::LoadDataFileMode() {
    if (iniFile_ && dataFileMode_) dataFileMode_->SetItemIndex(iniFile_->dataFileMode);
}

void CComPrefs::LoadPortsList() {
    if (!iniFile_ || !ports_box_) return;
    ports_.clear();
    WIN::CComNoList found;
    try {
        // The setting is a count, the search wants the highest zero-based index: a count of 4 that
        // passes the clamp gives 3, shown as COM 4. A count of 0 gives -1 and skips the search.
        int highest = BTL::ClampSetting(iniFile_->maxPortsNumber, 0, BTL::kHighestComIndex + 1) - 1;
        if (highest >= 0) GetPortsWithDefaultConfig(static_cast<uint8_t>(highest), found);
    } catch (const std::exception& e) {
        ShowGuardedException(u"CComPrefs::LoadPortsList()::Part1\n", MessageOf(e));
        // Drops a half-filled result, so the following parts run on an empty list.
        found.clear();
    }
    size_t pos = 0;
    try {
        for (pos = 0; pos < found.size(); ++pos) {
            // A port without a type name is left out of the box.
            if (!GetPortTypeName(static_cast<int>(found[pos]), false).IsEmpty()) ports_.push_back(found[pos]);
        }
    } catch (const std::exception& e) {
        ShowGuardedException(u"CComPrefs::LoadPortsList()::Part2::(size=" + IntToStr(static_cast<int>(found.size())) +
                                 u",pos=" + IntToStr(static_cast<int>(pos)) + u")\n",
                             MessageOf(e));
    }
    TStrings* items = ports_box_->GetItems();
    items->Clear();
    // -1 stands for "no match yet"; it is tested once both runs of entries are in.
    ports_box_->SetItemIndex(-1);
    if (withTypeEntries_) {
        std::vector<UnicodeString> types;
        size_t i = 0;
        try {
            types = SplitPortTypes(iniFile_->supportedPortTypes);
            for (i = 0; i < types.size(); ++i) {
                UnicodeString label = types[i].IsEmpty() ? I18N_Value(kSection, u"IDS_All") : types[i];
                int at = items->Add(I18N_Value(kSection, u"IDS_AutoDetection") + u" (" + label + u")");
                // Compares the type itself, not its translated label, so an empty used type
                // selects the IDS_All entry if there is one.
                if (types[i] == iniFile_->usedPortType) ports_box_->SetItemIndex(at);
            }
        } catch (const std::exception& e) {
            ShowGuardedException(u"CComPrefs::LoadPortsList()::Part3::(count=\n" + IntToStr(static_cast<int>(types.size())) +
                                     u",pos=" + IntToStr(static_cast<int>(i)) + u")\n",
                                 MessageOf(e));
        }
    }
    // Counted from the box rather than from the types, so it is right even if the loop above
    // stopped early. Without type entries it is 0.
    typeEntryCount_ = items->Count();
    size_t j = 0;
    try {
        for (j = 0; j < ports_.size(); ++j) {
            int number = static_cast<int>(ports_[j]);
            UnicodeString entry = u"COM " + IntToStr(number + 1);
            if (withTypeNames_) {
                UnicodeString name(GetPortTypeName(number, false));
                if (name != u"Serial") entry += (u"    (" + name + u")").LowerCase();
            }
            int at = items->Add(entry);
            // Runs after the type entries, so a matching port replaces a selection made there.
            if (number == iniFile_->usedPort) ports_box_->SetItemIndex(at);
        }
    } catch (const std::exception& e) {
        ShowGuardedException(u"CComPrefs::LoadPortsList()::Part4::(count=\n" + IntToStr(static_cast<int>(ports_.size())) +
                                 u",pos=" + IntToStr(static_cast<int>(j)) + u")\n",
                             MessageOf(e));
    }
    int index = ports_box_->GetItemIndex();
    try {
        // Neither the stored type nor the stored port is in the box. The settings object is then
        // changed already while loading: no type, and port -1 or, in a box of ports only, the
        // first port found.
        if (index < 0) {
            iniFile_->SetUsedPortType(UnicodeString());
            if (withTypeEntries_ || ports_.empty())
                iniFile_->SetUsedPort(-1);
            else
                iniFile_->SetUsedPort(static_cast<int>(ports_[0]));
            if (items->Count() > 0) ports_box_->SetItemIndex(0);
        }
    } catch (const std::exception& e) {
        ShowGuardedException(u"CComPrefs::LoadPortsList()::Part5::(index=" + IntToStr(index), MessageOf(e));
    }
}

void CComPrefs::StoreDetectFlag() {
    if (iniFile_ && detectFlag_) iniFile_->SetDetectionActive(detectFlag_->GetChecked());
}

void CComPrefs::StoreDetectTones() {
    if (iniFile_ && detectTones_) iniFile_->SetDetectionSoundOn(detectTones_->GetChecked());
}

void CComPrefs::StoreDataFileMode() {
    if (iniFile_ && dataFileMode_) iniFile_->SetDataFileMode(dataFileMode_->GetItemIndex());
}

void CComPrefs::StorePort() {
    if (!iniFile_ || !ports_box_) return;
    int i = ports_box_->GetItemIndex();
    // With nothing selected the stored port and type stay as they are.
    if (i < 0) return;
    // With 3 type entries and ports_ holding 0 and 2, index 1 is the second type, while index 4
    // gives ports_[1] = 2, which is COM 3.
    if (i < typeEntryCount_) {
        std::vector<UnicodeString> types = SplitPortTypes(iniFile_->supportedPortTypes);
        if (static_cast<size_t>(i) < types.size()) iniFile_->SetUsedPortType(types[static_cast<size_t>(i)]);
        // -1 means no fixed port; it equals no port number, so the next load keeps the type entry
        // selected.
        iniFile_->SetUsedPort(-1);
    } else if (static_cast<size_t>(i - typeEntryCount_) < ports_.size()) {
        iniFile_->SetUsedPortType(UnicodeString());
        iniFile_->SetUsedPort(static_cast<int>(ports_[static_cast<size_t>(i - typeEntryCount_)]));
    }
}

}  // namespace AWU
