// Checks on instrument models and on host values against the instrument's value lists, the start
// of an XML import from a file and the loading of the definition lists.
#pragma once

#include "platform/vcl/AnsiString.h"
#include "platform/vcl/UnicodeString.h"
#include "xml/VARN_M_CompleteXMLObject.h"
#include "xml/VARN_M_DefList.h"

namespace VARN_M {

// Order numbers the add-in supports, and those a confirmation names.
inline constexpr const char* kSupportedOrderNumbers = "T841A; T841C; T852A; T852C";
inline constexpr const char* kConfirmedOrderNumbers = "T841A; T841C";
// Order numbers of the T885 group, which the driver and the exports treat apart.
inline constexpr const char* kT885OrderNumbers = "T885A; T885B; T885C; T885D; T885H; T885K; T885L; T885M; T885Y; T885X";

// True when the order number is a non-empty piece of the supported order numbers.
bool IsSupportedOrderNumber(const AnsiString& orderNumber);
// True when the order number contains the code of a compatible model ("T863" or "T874").
bool IsCompatibleModel(const AnsiString& orderNumber);
// True when the order number is a non-empty piece of the T885 group's order numbers.
bool IsT885ModelGroup(const AnsiString& orderNumber);

// Whether the add-in may work with the instrument: a supported model at once, a compatible one
// when the user confirms it, any other after a warning never; an empty order number silently not.
bool CheckInstrumentModel(const CStr_TESTDEVICE& device, bool forExport);
// Asks the user whether to go on with a compatible model; true on Yes.
bool ConfirmCompatibleModel(const CStr_TESTDEVICE& device, bool forExport);

// Exact, case-sensitive membership in the instrument's value lists.
bool IsCharacteristicInList(const AnsiString& text);
bool IsRatedCurrentInList(const AnsiString& text);
bool IsRcdTypeInList(const AnsiString& text);
bool IsRcdKindInList(const AnsiString& text);

struct CReadFailure;

// Imports an instrument XML file into the data set; true when the import answered 0. An empty
// name is reported to the user and imports nothing. Exceptions of the import pass on. With a
// failure given, the caller tells the user of a failed read itself, and the reader leaves it
// the reason instead of showing it.
bool ImportXmlFile(CCompleteXMLObject& data, const UnicodeString& fileName, bool checkFirmware,
                   CReadFailure* failure = nullptr);

// Refreshes the working copy of "Def.json" from the add-in's data folder and reads it into the
// lists; a copy that does not parse leaves the lists as they were. False when there is no copy.
bool LoadDefinitionLists(CDefList& lists);
// The same with the source and the working copy named.
bool LoadDefinitionListsFrom(CDefList& lists, const UnicodeString& source, const UnicodeString& copy);

}  // namespace VARN_M
