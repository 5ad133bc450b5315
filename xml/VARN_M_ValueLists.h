// The fixed lists of the instrument's designations: compatible model codes, tripping
// characteristics, RCD types and kinds, rated currents, and the cross-section unit.
#pragma once

#include <array>

#include "platform/vcl/AnsiString.h"
#include "platform/vcl/UnicodeString.h"

namespace VARN_M {

extern const std::array<UnicodeString, 2> FamilyModelCodes;
extern const std::array<UnicodeString, 18> CharacteristicsFull;
extern const std::array<UnicodeString, 12> RcdTypes;
extern const std::array<UnicodeString, 9> RcdKinds;
extern const std::array<UnicodeString, 12> RatedCurrents;
// "mm²" in Windows-1252: three bytes, the superscript two being 0xB2.
extern const AnsiString SquareMillimetreText;

}  // namespace VARN_M
