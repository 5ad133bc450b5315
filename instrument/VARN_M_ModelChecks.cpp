#include "instrument/VARN_M_ModelChecks.h"

#include <set>
#include <string>

namespace VARN_M {

namespace {

// This unit's copy of the instrument's value lists, made at first use.
using TList = std::set<std::string>;

const TList& Characteristics() {
    static const TList list = {"A",           "B",           "C",         "D",         "E",       "G",
                               "L",           "H",           "K",         "gL/gG <0.2s", "gL/gG <0.4s", "gL/gG <1s",
                               "gL/gG <5s",   "PKZM 10",     "PKZM 12",   "PKZM 14",   "PKZM 6",  "PKZM 8"};
    return list;
}
const TList& RatedCurrents() {
    static const TList list = {"6A", "10A", "13A", "16A", "20A", "25A", "32A", "40A", "63A", "80A", "100A", "125A"};
    return list;
}
const TList& RcdTypes() {
    static const TList list = {"A",  "A - EV", "AC",     "B",       "B - MI",     "B+",
                               "B+ - MI", "F", "F - EV", "F-audio", "RCMB (6mA)", "RDC (6mA)"};
    return list;
}
const TList& RcdKinds() {
    static const TList list = {"G/R (VSK)", "PRCD-K", "PRCD-S", "RCBO", "RCD", "RCD-S", "RCMB", "RDC", "SRCD"};
    return list;
}
const char* const kCompatibleModelCodes[] = {"T863", "T874"};

bool IsPieceOf(const AnsiString& piece, const char* text) {
    return !piece.IsEmpty() && std::string(text).find(piece.str()) != std::string::npos;
}

}  // namespace

bool IsSupportedOrderNumber(const AnsiString& orderNumber) { return IsPieceOf(orderNumber, kSupportedOrderNumbers); }

bool IsCompatibleModel(const AnsiString& orderNumber) {
    for (const char* code : kCompatibleModelCodes)
        if (orderNumber.Pos(code) > 0) return true;
    return false;
}

bool IsT885ModelGroup(const AnsiString& orderNumber) { return IsPieceOf(orderNumber, kT885OrderNumbers); }

bool IsCharacteristicInList(const AnsiString& text) { return Characteristics().count(text.str()) > 0; }
bool IsRatedCurrentInList(const AnsiString& text) { return RatedCurrents().count(text.str()) > 0; }
bool IsRcdTypeInList(const AnsiString& text) { return RcdTypes().count(text.str()) > 0; }
bool IsRcdKindInList(const AnsiString& text) { return RcdKinds().count(text.str()) > 0; }

}  // namespace VARN_M
