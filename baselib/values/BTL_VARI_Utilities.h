// Free functions on the platform Variant: kind tests, comparison, tolerant conversions that
// answer success (with defaults or exceptions beside them), SQL literals, byte arrays, the sum
// of an array and the best Variant for a text.
#pragma once

#include <cstdint>

#include "platform/vcl/Currency.h"
#include "platform/vcl/DateTime.h"
#include "platform/vcl/DynamicArray.h"
#include "platform/vcl/UnicodeString.h"
#include "platform/vcl/Variant.h"

namespace BTL {

bool IsNullOrEmpty(const Variant& v);
bool IsIntType(const Variant& v);
bool IsFloatType(const Variant& v);
bool IsStringType(const Variant& v);

// Null sorts first; otherwise the platform's equality and greater-than.
int Compare(const Variant& a, const Variant& b);
// Arrays: same bounds of the first dimension and equal elements.
bool AreEqual(const Variant& a, const Variant& b);

bool ToBool(const Variant& v, bool& value);
bool ToInt(const Variant& v, int& value);
bool ToInt64(const Variant& v, int64_t& value);
bool VarToDouble(const Variant& v, double& value);
bool VarToCurrency(const Variant& v, Currency& value);
bool VarToDateTime(const Variant& v, TDateTime& value);
bool VarToStr(const Variant& v, UnicodeString& value);
bool VarToSqlValue(const Variant& v, UnicodeString& value);
// A text holds a number with a unit and unit prefix; every other type as VarToDouble.
bool VarWithUnitToDouble(const Variant& v, double& value);

// The type-tagged text "<type code>:<value text>" and its reading; the value survives the round
// trip, the type not always (small integers come back as 32-bit, every text as 8-bit string).
UnicodeString VarToVStr(const Variant& v);
Variant VStrToVar(const UnicodeString& text);

int ToInt(const Variant& v);          // EConvertError when it does not convert
int64_t ToInt64(const Variant& v);    // EConvertError when it does not convert

bool ToBoolDef(const Variant& v, bool def);
int ToIntDef(const Variant& v, int def);
int64_t ToInt64Def(const Variant& v, int64_t def);
double VarToDoubleDef(const Variant& v, double def);
double ToDoubleDef(const Variant& v, double def);
Currency VarToCurrencyDef(const Variant& v, Currency def);
TDateTime VarToDateTimeDef(const Variant& v, TDateTime def);
UnicodeString VarToStrDef(const Variant& v, const UnicodeString& def);
UnicodeString ToStrDef(const Variant& v, const UnicodeString& def);
int ToPropertyIntDef(const Variant& v, int def);

Variant ToVariant(int64_t value);
UnicodeString VarToSqlValue(const Variant& v);

DynamicArray<unsigned char> VarToBytes(const Variant& v);
Variant BytesToVar(const DynamicArray<unsigned char>& bytes);
Variant ForEeachVar_Sum(const Variant& v);

Variant StringToBestVariant(const UnicodeString& text);
Variant StringToBestPropertyValue(const UnicodeString& text);

}  // namespace BTL
