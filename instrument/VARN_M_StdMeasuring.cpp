/*
 * Gives standard measurings their names and writes the statement that adds one to the host's
 * table. A code is first mapped to a text number through a fixed range table and read from the
 * text catalogue; only when that yields nothing is the host's database asked. The INSERT builder
 * stands apart from this path: it only composes text and runs nothing.
 */
#include "instrument/VARN_M_StdMeasuring.h"

#include <string>

#include "addin/VARN_M_Ci18n.h"
#include "hostdb/AW_CRoFieldNos.h"
#include "hostdb/AW_CRoKey.h"
#include "hostdb/ZVRO_AwCDatabase.h"
#include "platform/vcl/Exceptions.h"

namespace VARN_M {

namespace {

// Consecutive codes take consecutive text numbers within a row.
struct TCodeRange {
    int firstCode;
    int lastCode;
    int firstText;
};

// The ranges do not overlap, so the order of the rows does not matter. Codes 70000 and 70001 need
// rows of their own because their text numbers run the other way round.
constexpr TCodeRange kRanges[] = {
    {30000, 30002, 700020001},     {50000, 50002, 700020004},     {50005, 50007, 700020007},
    {60000, 60005, 700020010},     {70000, 70000, 700020017},     {70001, 70001, 700020016},
    {70002, 70002, 700020032},     {70003, 70006, 700020047},     {70100, 70113, 700020018},
    {70200, 70213, 700020033},     {80002, 80004, 700020051},     {81000, 81004, 700020054},
    {81006, 81006, 700020059},     {82000, 82004, 700020060},     {90000, 90004, 700020065},
    {100000, 100002, 700020074},   {100100, 100111, 700020077},   {100150, 100150, 700020089},
    {110000, 110000, 700020090},   {120000, 120006, 700020091},   {121000, 121000, 700020098},
    {130000, 130003, 700020070},   {1000000, 1000017, 700020099}, {1000018, 1000021, 700020206},
    {9000000, 9000000, 700020117}, {9000003, 9000004, 700020118}, {9000006, 9000006, 700020120},
    {9000009, 9000009, 700020121}, {9000012, 9000012, 700020122},
};

// Doubling the quote keeps it inside the literal: O'Neil becomes 'O''Neil'. An empty text becomes
// '', not NULL.
UnicodeString SqlLiteral(const UnicodeString& text) {
    std::u16string out = u"'";
    for (char16_t c : text.str()) {
        out += c;
        if (c == u'\'') out += u'\'';
    }
    out += u'\'';
    return UnicodeString(out);
}

UnicodeString Decimal(long long n) { return UnicodeString(std::to_string(n).c_str()); }

}  // namespace

// Code 70105 falls in the row starting at 70100, so its number is 700020018 + 5 = 700020023.
int StdMeasuringTextNumber(int code) {
    for (const TCodeRange& r : kRanges)
        if (code >= r.firstCode && code <= r.lastCode) return r.firstText + (code - r.firstCode);
    return 0;
}

UnicodeString GetStdMeasuringText(int code) {
    int number = StdMeasuringTextNumber(code);
    return number ? TextDB(number) : UnicodeString();
}

UnicodeString GetStdMeasuringDesignation(int code) {
    UnicodeString text = GetStdMeasuringText(code);
    if (!text.IsEmpty()) return text;
    try {
        ZVRO::AwCDatabase db;
        AW::CRoKey key;
        key.AddInt(code);
        AW::CRoFieldNos fields;
        fields.Add(0);
        // The record belongs to the host and goes with the database object.
        AW::ARoObject* found = db.LoadRecord(ZVRO::AwCEI_LuStdMeasuring::kClass, key, fields);
        // A missing record and one of another type both give null here, and so an empty
        // designation.
        auto* record = dynamic_cast<ZVRO::AwCEI_LuStdMeasuring*>(found);
        // The designation is put into a string of its own before db leaves scope and takes the
        // record with it.
        return record ? UnicodeString(record->GetF_DSGN()) : UnicodeString();
    } catch (const Exception& e) {
        // Only the message is carried over; the more specific exception class is lost to callers.
        throw Exception(e.Message);
    }
}

UnicodeString BuildStdMeasuringInsertSql(int code, const UnicodeString& designation,
                                         const UnicodeString& groupDesignation, const UnicodeString& acronym,
                                         const UnicodeString& unit, bool custom, int valueType) {
    return u"INSERT INTO LU_EI_STD_MEASURING (K_ID, F_DSGN, F_GROUP_DSGN, F_ACRONYM, F_UNIT, F_CUSTOM, F_VALUE_TYPE) "
           u"VALUES (" +
           Decimal(code) + u", " + SqlLiteral(designation) + u", " + SqlLiteral(groupDesignation) + u", " +
           SqlLiteral(acronym) + u", " + SqlLiteral(unit) + u", " + (custom ? u"1" : u"0") + u", " +
           Decimal(valueType) + u");";
}

}  // namespace VARN_M
