/*
 * Decides whether the add-in works with a connected instrument, tests host values against the
 * instrument's value lists, and starts XML imports and the loading of definition lists.
 * CheckInstrumentModel tries the supported order numbers first, then the compatible model codes,
 * where ConfirmCompatibleModel leaves the decision to the user; other models are refused with a
 * warning. Nothing is remembered between calls, so a compatible model is asked about again at each
 * check.
 */
#include "instrument/VARN_M_ModelChecks.h"

#include <string>

#include "addin/AW_AAddIn.h"
#include "addin/VARN_M_Ci18n.h"
#include "baselib/forms/BTL_MessageBox.h"
#include "instrument/VARN_M_InstrumentTexts.h"
#include "instrument/VARN_M_WorkingFiles.h"
#include "platform/win/Kernel32.h"
#include "xml/VARN_M_ValueLists.h"
#include "xml/VARN_M_Xml_Import.h"

namespace VARN_M {

namespace {

// A substring test, not a comparison entry by entry: "T841" is found in "T841A; T841C" just as
// "T841A" is. The empty check is needed because find locates an empty string at position 0, which
// would let a missing order number match.
bool IsPieceOf(const AnsiString& piece, const char* text) {
    return !piece.IsEmpty() && std::string(text).find(piece.str()) != std::string::npos;
}

template <size_t N>
bool IsInList(const AnsiString& text, const std::array<UnicodeString, N>& list) {
    const UnicodeString wide(text);
    for (const UnicodeString& entry : list)
        if (entry == wide) return true;
    return false;
}

int Box(const UnicodeString& text, UINT flags) { return BTL::MessageBoxW(text.c_str(), static_cast<int>(flags)); }

bool FileExists(const UnicodeString& name) {
    DWORD a = GetFileAttributesW(name.c_str());
    return a != INVALID_FILE_ATTRIBUTES && !(a & FILE_ATTRIBUTE_DIRECTORY);
}

}  // namespace

bool IsSupportedOrderNumber(const AnsiString& orderNumber) { return IsPieceOf(orderNumber, kSupportedOrderNumbers); }

bool IsCompatibleModel(const AnsiString& orderNumber) {
    const UnicodeString wide(orderNumber);
    // The search runs the other way round from IsPieceOf: here the code must lie inside the order
    // number, so "T863B" matches through "T863".
    for (const UnicodeString& code : FamilyModelCodes)
        if (wide.Contains(code)) return true;
    return false;
}

bool IsT885ModelGroup(const AnsiString& orderNumber) { return IsPieceOf(orderNumber, kT885OrderNumbers); }

bool CheckInstrumentModel(const CStr_TESTDEVICE& device, bool forExport) {
    if (device.orderno.IsEmpty()) return false;
    if (IsSupportedOrderNumber(device.orderno)) return true;
    if (IsCompatibleModel(device.orderno)) return ConfirmCompatibleModel(device, forExport);
    Box(Text(texts::kNotSupportedBy) + u"KELDRIX ZENTA", MB_OK | MB_ICONWARNING);
    return false;
}

bool ConfirmCompatibleModel(const CStr_TESTDEVICE& device, bool forExport) {
    // The question marks stand in only when manufacturer and type are both empty; if one is known,
    // it is shown.
    UnicodeString model = device.manufacturer.IsEmpty() && device.type.IsEmpty()
                              ? UnicodeString(u"???")
                              : UnicodeString(device.manufacturer) + u" " + UnicodeString(device.type);
    UnicodeString text =
        Text(texts::kCompatibleModelStart) + model + Text(texts::kCompatibleModelOrderNumber) +
        UnicodeString(device.orderno) + Text(texts::kCompatibleModelSupported) +
        UnicodeString(kConfirmedOrderNumbers) +
        Text(forExport ? texts::kCompatibleModelExportAnyway : texts::kCompatibleModelImportAnyway);
    return Box(text, MB_YESNO | MB_ICONQUESTION) == IDYES;
}

bool IsCharacteristicInList(const AnsiString& text) { return IsInList(text, CharacteristicsFull); }
bool IsRatedCurrentInList(const AnsiString& text) { return IsInList(text, RatedCurrents); }
bool IsRcdTypeInList(const AnsiString& text) { return IsInList(text, RcdTypes); }
bool IsRcdKindInList(const AnsiString& text) { return IsInList(text, RcdKinds); }

bool ImportXmlFile(CCompleteXMLObject& data, const UnicodeString& fileName, bool checkFirmware,
                   CReadFailure* failure) {
    if (fileName.IsEmpty()) {
        Box(Text(texts::kNoFileChosen), MB_OK | MB_ICONERROR);
        // The box above has already informed the user, so the failure is marked as told.
        if (failure) failure->told = true;
        return false;
    }
    CXml_Import importer;
    if (failure) importer.TellFailuresTo(*failure);
    return importer.Import(data, fileName, checkFirmware) == 0;
}

bool LoadDefinitionListsFrom(CDefList& lists, const UnicodeString& source, const UnicodeString& copy) {
    // The TRUE below makes CopyFileW fail when the target exists, so the previous copy has to go
    // first or the lists would never be refreshed.
    DeleteFileW(copy.c_str());
    CopyFileW(source.c_str(), copy.c_str(), TRUE);
    // The existence of the copy decides, not the result of CopyFileW.
    if (!FileExists(copy)) return false;
    CJsonList reader(copy);
    if (reader.Parse()) {
        // Read into a separate object and only after a successful parse; just these four lists are
        // replaced, and other members of the caller's object keep their values.
        CDefList read = reader.GetDefList();
        lists.RcdKinds = read.RcdKinds;
        lists.RcdTypes = read.RcdTypes;
        lists.Characteristics = read.Characteristics;
        lists.EquipmentKinds = read.EquipmentKinds;
    }
    return true;
}

bool LoadDefinitionLists(CDefList& lists) {
    AW::AAddIn* addIn = AW::AAddIn::Current();
    // No separator is added, so the add-in path has to end in a backslash. Without a current
    // add-in the path is relative to the process's current directory.
    UnicodeString source = (addIn ? addIn->GetAddInPath() : UnicodeString()) + u"Data\\Def.json";
    return LoadDefinitionListsFrom(lists, source, GetWorkingFileName(kDefinitionListFile));
}

}  // namespace VARN_M
