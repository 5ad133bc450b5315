// The type records of the structure: residual-current-device, protective-device, cable,
// distributor, equipment and bonding-conductor types found by their values or created.
#include <string>

#include "addin/VARN_M_Ci18n.h"
#include "baselib/strings/Btl_str_stringutilitiesfind.h"
#include "baselib/strings/Btl_str_utilitiesa.h"
#include "hostdb/AW_CRoFieldNos.h"
#include "hostdb/AW_CRoKey.h"
#include "import/VARN_M_DBImport.h"
#include "import/VARN_M_ImportTexts.h"
#include "instrument/VARN_M_Parsing.h"
#include "platform/vcl/Exceptions.h"
#include "platform/vcl/SysUtils.h"

namespace VARN_M {

namespace {

// Turns the texts of one imported element into type records of the host database, reusing a record
// with the same values before creating one. The FindOrCreate methods clean the texts, return null
// when too little is left to identify a type, then search, and create and save only on a miss.
// Protective-device, cable, distributor and equipment types first ask KnownType and hand their
// result to KeepType, so a repeated key can be answered without another search. Where a
// designation is already taken by a record with other values, a number or an asterisk makes it
// free, within the limit below. Mode is set to 2 for a table before a record is created in it.
constexpr int kMaxNumberTries = 10000;

// Turns a failed Create into an exception that names the table number, so callers can set fields
// without a null test. CreateRcdType does not use it and passes the null on.
template <typename Rec>
Rec* Made(Rec* r) {
    if (!r) throw Exception(u"The host created no record of table " + UnicodeString::FromUtf8(std::to_string(Rec::kClass)));
    return r;
}

}  // namespace

// The argument is both input and output: on a match it becomes the bracketed tag that is later
// stored as the record's comment, otherwise it is emptied. "A - EV" gives 0 and "[RCD-TYP:A -
// EV]"; an unlisted text gives -1 and an empty string. The comparison is exact, so case and spaces
// count.
int CDBImport::GetRcdKindCode(AnsiString& kind) {
    struct Row {
        const char* type;
        int code;
    } static const rows[] = {{"A", 0},      {"AC", 1},     {"B", 2},       {"B+", 3},
                             {"F", 4},      {"A - EV", 0}, {"B - MI", 2}, {"B+ - MI", 3}};
    for (const Row& r : rows)
        if (kind == r.type) {
            kind = "[RCD-TYP:" + kind + "]";
            return r.code;
        }
    kind = AnsiString();
    return -1;
}

// Pos counts from 1 and gives 0 when nothing is found, hence the comparison with 0. Either marker
// is enough, anywhere in the text.
int CDBImport::IsSelectiveRcd(const AnsiString& text) {
    return text.Pos("RCD Selektiv") > 0 || text.Pos("-S") > 0 ? 1 : 0;
}

ZVRO::AwCEI_RCD_Type* CDBImport::FindRcdType(const AnsiString& dsgn, const AnsiString& in, const AnsiString& idn,
                                             int code, int selective) {
    AW::CRoKey key;
    // Values and field numbers pair up by position: the first value is compared with field 2, the
    // second with field 5, and so on. Reordering one list without the other would compare values
    // with the wrong fields.
    key.AddAString(dsgn).AddAString(in).AddAString(idn).AddInt(code).AddInt(selective);
    AW::CRoFieldNos fields;
    fields.Add(2).Add(5).Add(6).Add(3).Add(4);  // F_DSGN, F_I_N, F_I_DELTA_N, F_RCD_TYPE, F_RESPONSE_DELAY
    return dynamic_cast<ZVRO::AwCEI_RCD_Type*>(db_.LoadRecord(ZVRO::AwCEI_RCD_Type::kClass, key, fields));
}

ZVRO::AwCEI_RCD_Type* CDBImport::CreateRcdType(const AnsiString& dsgn, const AnsiString& in, const AnsiString& idn,
                                               int code, int selective) {
    ZVRO::AwCEI_RCD_Type* r = ZVRO::AwCEI_RCD_Type::Create(db_);
    // A null here travels through FindOrCreateRcdType to its caller, which must be ready for it.
    if (!r) return nullptr;
    r->SetF_DSGN(dsgn);
    r->SetF_I_N(in);
    r->SetF_I_DELTA_N(idn);
    r->SetF_RCD_TYPE(code);
    r->SetF_RESPONSE_DELAY(selective);
    Save(ZVRO::AwCEI_RCD_Type::kClass, r);
    return r;
}

// Accepts an RCD or an RCM element; another kind leaves the texts empty and ends in null. The
// record must match in designation, both currents, kind code and selectivity, so the designation
// is built completely before the first search.
ZVRO::AwCEI_RCD_Type* CDBImport::FindOrCreateRcdType(const CStr_DBBase& e) {
    Mode(ZVRO::AwCEI_RCD_Type::kClass) = 1;
    AnsiString nominal, fault, type, characteristic;
    if (auto* rcd = dynamic_cast<const CStr_RCD*>(&e)) {
        nominal = rcd->nominalcurrent, fault = rcd->nominalfaultcurrent, type = rcd->type;
        characteristic = rcd->characteristic;
    } else if (auto* rcm = dynamic_cast<const CStr_RCM*>(&e)) {
        nominal = rcm->nominalcurrent, fault = rcm->nominalfaultcurrent, type = rcm->type;
    }
    AnsiString in(BTL::Cut1stFloat(UnicodeString(nominal)));
    AnsiString idn(BTL::Cut1stFloat(UnicodeString(fault)));
    // One of the two currents is enough to go on; only when both are missing is there no type.
    if (in.IsEmpty() && idn.IsEmpty()) return nullptr;
    AnsiString name = characteristic;
    AnsiString comment = type;
    // The call rewrites comment from the raw type into the tag, or empties it; type itself stays
    // untouched.
    int code = GetRcdKindCode(comment);
    AnsiString suffix;
    // The test keeps -1 from being used as an index. The suffixes stand in the order of the codes
    // from GetRcdKindCode, so a new code needs its entry here too.
    if (code != -1) {
        static const char* const suffixes[] = {" A", " AC", " B", " B+", " F"};
        suffix = suffixes[code];
    }
    int selective = IsSelectiveRcd(characteristic);
    if (name.IsEmpty()) name = "RCD";
    // A monitor: read from a data set it is an RCM element, collected by the export an RCD
    // written as RCM; either way its type must keep the marker that makes it a monitor.
    if (e.GetTypeId() == kRcm || e.writeKind == kRcm) name = "[RCM]";
    // The fault current is divided by 1000 for the designation only; the record keeps the original
    // text. With in "40", idn "30", type "A" and no characteristic, the name starts "RCD A 40/",
    // followed by 0.03 with the decimal separator in force, then " A" and the general or selective
    // text.
    double r = static_cast<double>(BTL::ToDoubleDef(idn, 0)) / 1000.0;
    AnsiString dsgn = name + suffix + " " + in + "/" + AnsiString(FloatToStr(r)) + " A" + " " +
                      AnsiString(Text(selective == 1 ? texts::kRcdSelective : texts::kRcdGeneral));
    ZVRO::AwCEI_RCD_Type* record = FindRcdType(dsgn, in, idn, code, selective);
    if (!record) {
        Mode(ZVRO::AwCEI_RCD_Type::kClass) = 2;
        // The search by all values failed, so a hit by designation alone means that the name
        // belongs to a type with other values.
        if (!ZVRO::AwCEI_RCD_Type::FindByDsgn(db_, dsgn)) {
            record = CreateRcdType(dsgn, in, idn, code, selective);
        } else {
            for (int n = 1;; ++n) {
                if (n > kMaxNumberTries)
                    throw Exception(WithValue(Text(texts::kNoFreeRcdTypeDesignation), UnicodeString(dsgn)));
                // The number goes before the unchanged designation: "(1)X", then "(2)X". Each
                // candidate is first searched with all values, so a type numbered by an earlier
                // import is found again instead of being duplicated.
                AnsiString candidate = "(" + AnsiString(std::to_string(n)) + ")" + dsgn;
                if ((record = FindRcdType(candidate, in, idn, code, selective))) break;
                if (!ZVRO::AwCEI_RCD_Type::FindByDsgn(db_, candidate)) {
                    record = CreateRcdType(candidate, in, idn, code, selective);
                    break;
                }
            }
        }
    }
    // Applies to found records as well as new ones: a recognised kind overwrites the stored
    // comment, an unrecognised one leaves it alone.
    if (record && !comment.IsEmpty()) {
        record->SetF_COMMENT(comment);
        Save(ZVRO::AwCEI_RCD_Type::kClass, record);
    }
    return record;
}

// Reads machines and circuits; other elements have no characteristic and give null. A type is
// identified by its rated current together with its characteristic record.
ZVRO::AwCEI_OCP_Type* CDBImport::FindOrCreateOcpType(const CStr_DBBase& e) {
    AnsiString characteristic, nominal;
    if (auto* m = dynamic_cast<const CStr_MACHINE*>(&e)) {
        characteristic = m->characteristic, nominal = m->nominalcurrent;
    } else if (auto* c = dynamic_cast<const CStr_CIRCUIT*>(&e)) {
        characteristic = c->characteristic, nominal = c->nominalcurrent;
    }
    AnsiString in(ExtractNumberText(UnicodeString(nominal)));
    if (characteristic.IsEmpty()) return nullptr;
    // The escaped signs are turned back before the text serves as cache key, search value and
    // designation, so all three use the same spelling.
    characteristic = AnsiString(ReplaceFirstMatch(UnicodeString(characteristic), u"&lt;", u"<"));
    characteristic = AnsiString(ReplaceFirstMatch(UnicodeString(characteristic), u"&gt;", u">"));
    // The separator character keeps the parts apart: without it "B1" with "6" and "B" with "16"
    // would share one key.
    const AnsiString typeKey = characteristic + "\x1f" + in;
    if (auto* known = KnownType<ZVRO::AwCEI_OCP_Type>(typeKey)) return known;
    ZVRO::AwCEI_OCP_Characteristic* ch = ZVRO::AwCEI_OCP_Characteristic::FindByDsgn(db_, characteristic);
    // The characteristic must exist before the type is searched, because its K_ID is part of the
    // search key.
    if (!ch) {
        Mode(ZVRO::AwCEI_OCP_Characteristic::kClass) = 2;
        ch = Made(ZVRO::AwCEI_OCP_Characteristic::Create(db_));
        ch->SetF_DSGN(characteristic);
        Save(ZVRO::AwCEI_OCP_Characteristic::kClass, ch);
    }
    // Tested only here, so an element without a rated current still gets its characteristic
    // recorded, but no type.
    if (in.IsEmpty()) return nullptr;
    AW::CRoKey key;
    key.AddAString(in).AddInt64(ch->GetK_ID());
    AW::CRoFieldNos fields;
    fields.Add(3).Add(5);  // F_I_N, K_OCP_CHARACTERISTIC_ID
    auto* r = dynamic_cast<ZVRO::AwCEI_OCP_Type*>(db_.LoadRecord(ZVRO::AwCEI_OCP_Type::kClass, key, fields));
    if (r) return KeepType(typeKey, r);
    Mode(ZVRO::AwCEI_OCP_Type::kClass) = 2;
    AnsiString dsgn = characteristic + " " + in;
    for (int n = 1; ZVRO::AwCEI_OCP_Type::FindByDsgn(db_, dsgn); ++n) {
        if (n > kMaxNumberTries)
            throw Exception(WithValue(Text(texts::kNoFreeProtectiveDeviceDesignation), UnicodeString(dsgn)));
        // The number is put before the name of the previous round: "B 16" becomes "(1)B 16", and
        // if that is taken too, "(2)(1)B 16".
        dsgn = "(" + AnsiString(std::to_string(n)) + ")" + dsgn;
    }
    r = Made(ZVRO::AwCEI_OCP_Type::Create(db_));
    r->SetF_DSGN(dsgn);
    r->SetF_I_N(in);
    r->SetOCP_Characteristic(ch);
    r->SetOCP_Category(FindOrCreateOcpCategory());
    Save(ZVRO::AwCEI_OCP_Type::kClass, r);
    return KeepType(typeKey, r);
}

// New protective-device types share this one general category, found by its text in the language
// file; the first call that misses it creates it.
ZVRO::AwCEI_OCP_Category* CDBImport::FindOrCreateOcpCategory() {
    AnsiString dsgn(Text(texts::kEquipmentGeneral));
    ZVRO::AwCEI_OCP_Category* c = ZVRO::AwCEI_OCP_Category::FindByDsgn(db_, dsgn);
    if (c) return c;
    Mode(ZVRO::AwCEI_OCP_Category::kClass) = 2;
    c = Made(ZVRO::AwCEI_OCP_Category::Create(db_));
    c->SetF_DSGN(dsgn);
    c->SetF_ACRONYM("-");
    Save(ZVRO::AwCEI_OCP_Category::kClass, c);
    return c;
}

// The flag must fit the element: true reads electrical equipment only, false machines and circuits
// only. A mismatch leaves the three texts empty and gives null.
ZVRO::AwCEI_CableType* CDBImport::FindOrCreateCableType(const CStr_DBBase& e, bool equipment) {
    AnsiString count, cross, cable;
    if (auto* q = dynamic_cast<const CStr_ELECTRICALEQUIPMENT*>(&e); equipment && q) {
        count = q->numberofconduction, cross = q->crosssection, cable = q->typeofconduction;
    } else if (auto* m = dynamic_cast<const CStr_MACHINE*>(&e); !equipment && m) {
        count = m->numberofconduction, cross = m->crosssection, cable = m->typeofconduction;
    } else if (auto* c = dynamic_cast<const CStr_CIRCUIT*>(&e); !equipment && c) {
        count = c->numberofconduction, cross = c->crosssection, cable = c->typeofconduction;
    }
    // The decimal point becomes a comma before key, search and designation are formed, so "1.5"
    // and "1,5" lead to the same type.
    cross = AnsiString(ReplaceFirst(ExtractNumberText(UnicodeString(cross)), u".", u","));
    // A count that is no whole number becomes 0 and is treated like a missing one.
    int leads = StrToIntDef(UnicodeString(count), 0);
    if (leads == 0 || cross.IsEmpty() || cable.IsEmpty()) return nullptr;
    const AnsiString typeKey = count + "\x1f" + cross + "\x1f" + cable;
    if (auto* known = KnownType<ZVRO::AwCEI_CableType>(typeKey)) return known;
    AW::CRoKey key;
    key.AddAString(count).AddAString(cross).AddAString(cable);
    AW::CRoFieldNos fields;
    fields.Add(34).Add(35).Add(33);  // F_LEAD_COUNT, F_LEAD_CROSS_SECTION, F_CABLE_DSGN
    auto* r =
        dynamic_cast<ZVRO::AwCEI_CableType*>(db_.LoadRecord(ZVRO::AwCEI_CableType::kClass, key, fields));
    if (r) return KeepType(typeKey, r);
    Mode(ZVRO::AwCEI_CableType::kClass) = 2;
    // Count "3", cross-section "1,5" and cable "NYM" give "NYM 3x1,5"; if another type holds that
    // name, asterisks are appended until it is free.
    AnsiString dsgn = cable + " " + count + "x" + cross;
    for (int n = 0; ZVRO::AwCEI_CableType::FindByDsgn(db_, dsgn); ++n) {
        if (n > kMaxNumberTries)
            throw Exception(WithValue(Text(texts::kNoFreeCableTypeDesignation), UnicodeString(dsgn)));
        dsgn += "*";
    }
    r = Made(ZVRO::AwCEI_CableType::Create(db_));
    r->SetF_DSGN(dsgn);
    r->SetF_LEAD_COUNT(leads);
    r->SetF_LEAD_CROSS_SECTION(cross);
    r->SetF_CABLE_DSGN(cable);
    Save(ZVRO::AwCEI_CableType::kClass, r);
    return KeepType(typeKey, r);
}

// The designation alone identifies the type, so it serves as cache key and search value, and no
// numbering is needed.
ZVRO::AwCEI_DistributorType* CDBImport::FindOrCreateDistributorType(const AnsiString& designation) {
    if (auto* known = KnownType<ZVRO::AwCEI_DistributorType>(designation)) return known;
    if (auto* t = ZVRO::AwCEI_DistributorType::FindByDsgn(db_, designation)) return KeepType(designation, t);
    Mode(ZVRO::AwCEI_DistributorType::kClass) = 2;
    auto* t = Made(ZVRO::AwCEI_DistributorType::Create(db_));
    t->SetF_DSGN(designation);
    Save(ZVRO::AwCEI_DistributorType::kClass, t);
    return KeepType(designation, t);
}

// Works like the distributor types: a type found by its designation is taken as it is, whatever
// its other fields hold.
ZVRO::AwCEI_EquipmentType* CDBImport::FindOrCreateEquipmentType(const AnsiString& designation) {
    if (auto* known = KnownType<ZVRO::AwCEI_EquipmentType>(designation)) return known;
    if (auto* t = ZVRO::AwCEI_EquipmentType::FindByDsgn(db_, designation)) return KeepType(designation, t);
    Mode(ZVRO::AwCEI_EquipmentType::kClass) = 2;
    auto* t = Made(ZVRO::AwCEI_EquipmentType::Create(db_));
    t->SetF_DSGN(designation);
    Save(ZVRO::AwCEI_EquipmentType::kClass, t);
    return KeepType(designation, t);
}

// An empty designation stands for the general type, which is only looked up and never created
// here, so the result can be null. With a designation the result is a record or an exception.
ZVRO::AwCEI_EPB_ConductorType* CDBImport::FindOrCreateEPBConductorType(const AnsiString& designation) {
    if (designation.IsEmpty())
        return ZVRO::AwCEI_EPB_ConductorType::FindByDsgn(db_, AnsiString(Text(texts::kEquipmentGeneral)));
    if (auto* t = ZVRO::AwCEI_EPB_ConductorType::FindByDsgn(db_, designation)) return t;
    Mode(ZVRO::AwCEI_EPB_ConductorType::kClass) = 2;
    auto* t = Made(ZVRO::AwCEI_EPB_ConductorType::Create(db_));
    t->SetF_DSGN(designation);
    Save(ZVRO::AwCEI_EPB_ConductorType::kClass, t);
    return t;
}

}  // namespace VARN_M
