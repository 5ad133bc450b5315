// The texts and numbers every result of a measurement carries: the column text of its
// parameters, the conductor pair and factor, the verdict, and the columns of the tested object.
#include "addin/VARN_M_Ci18n.h"
#include "hostdb/AW_ARoObject.h"
#include "hostdb/AW_CRoDatabase.h"
#include "hostdb/AW_CRoFieldNos.h"
#include "hostdb/AW_CRoKey.h"
#include "hostdb/ZVRO_Tables.h"
#include "import/VARN_M_DBImport.h"
#include "import/VARN_M_ImportTexts.h"
#include "import/VARN_M_MPwrInstTester.h"
#include "platform/vcl/Exceptions.h"

namespace VARN_M {

// Prepares what the results of one measurement have in common and hands the data of the tested
// object to the host. ImportMeasurement calls BuildColumnText, GetConductorIndex and GetFactorCode
// once per measurement and keeps their answers in state_, where RunConverter reads them.
// GetPassedState supplies the verdict of each record, and WriteResult sends the object's columns
// ahead of the values. EnsureRotaryFieldMeasuring must answer true before a voltage measurement
// gets its verification result.
UnicodeString CMPwrInstTester::BuildColumnText(const std::vector<CStr_PARAMETER>& params) {
    UnicodeString text;
    // Parameters UN with 230 V and I?N with 30 mA give "UN=230 V; I?N=30 mA; ", which the loops
    // below turn into "UN=230 V; IDN=30 mA; ". The separator after the last pair stays.
    for (const CStr_PARAMETER& p : params)
        text += UnicodeString(p.selectionlist) + u"=" + UnicodeString(p.value) + u"; ";
    // The instrument writes the delta as a question mark.
    while (text.Contains(u"I?N")) text.str().replace(static_cast<size_t>(text.Pos(u"I?N") - 1), 3, u"IDN");
    while (text.Contains(u"U?N")) text.str().replace(static_cast<size_t>(text.Pos(u"U?N") - 1), 3, u"UDN");
    AbbreviateColumnText(text);
    return text;
}

void CMPwrInstTester::AbbreviateColumnText(UnicodeString& text) {
    static const struct {
        int number;
        const char16_t* abbreviation;
    } kAbbreviations[] = {
        {texts::kQuantityNominalVoltage, u"UN"},     {texts::kQuantityTouchVoltageLimit, u"UL"},
        {texts::kQuantityRatedCurrent, u"IN"},       {texts::kQuantityCharacteristic, u"Ch."},
        {texts::kQuantityRatedFaultCurrent, u"IDN"}, {texts::kQuantityTestKind, u"Art"},
        {texts::kQuantityCrossSection, u"Qu."},      {texts::kQuantityCoreCount, u"LAnz."}};
    // Only the first occurrence of each quantity name is shortened; a second one keeps its long
    // form.
    for (const auto& a : kAbbreviations) ReplaceFirstNoCase(text, TextDB(a.number), a.abbreviation);
    // The leading space belongs to the search word: "Art RISO=x" becomes "Art=x", while a text
    // that starts with RISO keeps it.
    for (const char16_t* word : {u" RISO", u" RLO", u" STKR", u" RCD"}) RemoveAllNoCase(text, word);
}

void CMPwrInstTester::ReplaceFirstNoCase(UnicodeString& text, const UnicodeString& search,
                                         const UnicodeString& replacement) {
    if (search.IsEmpty()) return;
    // The position is found in upper-case copies but applied to the original text, which relies on
    // upper-casing to keep the length. Positions count from 1, and 0 means not found.
    int at = text.UpperCase().Pos(search.UpperCase());
    if (at <= 0) return;
    text.Delete(at, search.Length());
    text.Insert(replacement, at);
}

void CMPwrInstTester::RemoveAllNoCase(UnicodeString& text, const UnicodeString& search) {
    if (search.IsEmpty()) return;
    // Each pass searches from the start again, so a match that a deletion creates goes too:
    // removing " RCD" from " R RCDCD" leaves " RCD" and then nothing. Every pass shortens the
    // text, so the loop ends.
    for (int at = text.UpperCase().Pos(search.UpperCase()); at > 0; at = text.UpperCase().Pos(search.UpperCase()))
        text.Delete(at, search.Length());
}

int CMPwrInstTester::GetConductorIndex(const std::vector<CStr_PARAMETER>& params, int defaultIndex) {
    return CDBImport::GetConductorIndex(params, defaultIndex);
}

int CMPwrInstTester::GetFactorCode(const std::vector<CStr_PARAMETER>& params) { return CDBImport::GetFactorCode(params); }

// Answers 1 for passed, 2 for failed and 0 for undecided. Both texts must agree apart from case:
// "True" and "true" give 1, "true" and "false" give 0.
int CMPwrInstTester::GetPassedState(const AnsiString& resultPassed, const AnsiString& measurementPassed) {
    const UnicodeString r = UnicodeString(resultPassed).LowerCase();
    if (r != UnicodeString(measurementPassed).LowerCase()) return 0;
    if (r.Contains(u"true")) return 1;
    if (r.Contains(u"false")) return 2;
    return 0;
}

void CMPwrInstTester::WriteParameterColumns(CParameter p) {
    const std::pair<const UnicodeString*, int> columns[] = {
        {&p.CabinetNo, 1001},         {&p.CircuitNo, 1002},          {&p.RcdNo, 80000},
        {&p.EquipmentNo, 1007},       {&p.MachineNo, 1008},          {&p.TypeOfConduction, 20000},
        {&p.NumberOfConductors, 20001}, {&p.CrossSection, 20002},    {&p.OcpCharacteristic, 40000},
        {&p.OcpRatedCurrent, 40001},  {&p.RcdRatedCurrent, 80003},   {&p.RcdRatedFaultCurrent, 80002},
        {&p.RcdCharacteristic, 40000},
    };
    for (const auto& [field, code] : columns) {
        // An empty field is left out, so the host gets no entry for it. Code 40000 stands twice in
        // the table; for a circuit TakeObjectData fills one of the two characteristics and clears
        // the other.
        if (field->IsEmpty()) continue;
        AW::CPwrInstResult column(code, *field, u"");
        AddResult(&column);
    }
}

// The host's standard measuring of the rotating field, entered through the record layer when it
// is missing: its designation is a text of the language files and goes in as a value.
bool CMPwrInstTester::EnsureRotaryFieldMeasuring() {
    constexpr int kRotaryField = 10001;
    AW::CRoDatabase db(0, true);
    db.ClearCaches();
    db.StartTransaction();
    bool answer = false;
    try {
        AW::CRoKey key;
        key.AddInt(kRotaryField);
        AW::CRoFieldNos fields;
        fields.Add(0);
        // Field 0 is enough here, as the load only tests whether the record exists.
        if (db.LoadRecord(ZVRO::AwCEI_LuStdMeasuring::kClass, key, fields)) {
            answer = true;
        } else if (AW::ARoObject* record = db.CreateRecord(ZVRO::AwCEI_LuStdMeasuring::kClass)) {
            record->SetInt64(0, kRotaryField);
            record->SetAString(1, AnsiString(Text(texts::kRotatingField)));
            record->SetAString(2, AnsiString());
            record->SetAString(3, AnsiString());
            record->SetAString(4, AnsiString());
            record->SetBoolean(5, false);
            record->SetInteger(6, 3);
            record->Save(true);
            answer = true;
        }
        // Commits on every path without an exception, also when nothing was written. If no record
        // could be created, the answer stays false and the caller adds no verification.
        db.Commit();
    } catch (const Exception& e) {
        db.Rollback();
        // Passes on only the message, in a plain Exception, so callers cannot tell the original
        // type.
        throw Exception(e.Message);
    }
    return answer;
}

}  // namespace VARN_M
