// Checks on instrument models and on host values against the instrument's value lists.
#pragma once

#include "platform/vcl/AnsiString.h"
#include "platform/vcl/UnicodeString.h"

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

// Exact, case-sensitive membership in the instrument's value lists.
bool IsCharacteristicInList(const AnsiString& text);
bool IsRatedCurrentInList(const AnsiString& text);
bool IsRcdTypeInList(const AnsiString& text);
bool IsRcdKindInList(const AnsiString& text);

}  // namespace VARN_M
