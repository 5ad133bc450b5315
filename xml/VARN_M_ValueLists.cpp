/*
 * Defines the lists of designations as constant arrays in a fixed order, built during static
 * initialisation, so static initialisers in other source files must not rely on them.
 */
#include "xml/VARN_M_ValueLists.h"

namespace VARN_M {

const std::array<UnicodeString, 2> FamilyModelCodes{u"T863", u"T874"};

// The size is part of the type and must match the header; too few entries would leave empty texts
// at the end.
const std::array<UnicodeString, 18> CharacteristicsFull{
    u"A",         u"B",       u"C",       u"D",           u"E",           u"G",
    u"L",         u"H",       u"K",       u"gL/gG <0.2s", u"gL/gG <0.4s", u"gL/gG <1s",
    u"gL/gG <5s", u"PKZM 10", u"PKZM 12", u"PKZM 14",     u"PKZM 6",      u"PKZM 8"};

const std::array<UnicodeString, 12> RcdTypes{u"A",      u"A - EV",  u"AC",         u"B",
                                             u"B - MI", u"B+",      u"B+ - MI",    u"F",
                                             u"F - EV", u"F-audio", u"RCMB (6mA)", u"RDC (6mA)"};

const std::array<UnicodeString, 9> RcdKinds{u"G/R (VSK)", u"PRCD-K", u"PRCD-S", u"RCBO", u"RCD",
                                            u"RCD-S",     u"RCMB",   u"RDC",    u"SRCD"};

const std::array<UnicodeString, 12> RatedCurrents{u"6A",  u"10A", u"13A", u"16A", u"20A",  u"25A",
                                                  u"32A", u"40A", u"63A", u"80A", u"100A", u"125A"};

// Written as an escape, the byte does not depend on this source file's encoding.
const AnsiString SquareMillimetreText("mm\xB2");

}  // namespace VARN_M
