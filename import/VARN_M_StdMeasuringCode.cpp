// The host's standard-measuring code of an instrument result: a fixed decision table over the
// measurement type and the result variable (upper-cased), with the conductor and factor.
#include "import/VARN_M_DBImport.h"

namespace VARN_M {

namespace {

struct Upper {
    UnicodeString s;
    bool has(const char16_t* p) const { return s.Contains(p); }
    bool any(std::initializer_list<const char16_t*> ps) const {
        for (const char16_t* p : ps)
            if (s.Contains(p)) return true;
        return false;
    }
    bool is(const char16_t* p) const { return s == UnicodeString(p); }
    bool starts(const char16_t* p) const { return s.Pos(p) == 1; }
};

int ByConductor(int column, int c) {
    static const int table[13][5] = {
        {70107, 70207, 50000, 60000, 100101}, {70108, 70208, 50005, 60000, 100106},
        {70109, 70209, 50006, 60000, 100107}, {70110, 70210, 50007, 60000, 100108},
        {70105, 70205, 50000, 60000, 100102}, {70106, 70206, 50000, 60000, 100101},
        {70111, 70211, 50000, 60003, 100109}, {70112, 70212, 50000, 60004, 100110},
        {70113, 70213, 50000, 60005, 100111}, {70102, 70202, 50000, 60000, 100103},
        {70104, 70204, 50000, 60000, 100105}, {70103, 70203, 50000, 60000, 100104},
        {1000009, 1000010, 50000, 60000, 100101}};
    static const int other[5] = {0, 0, 50000, 60000, 100101};
    return c >= 1 && c <= 13 ? table[c - 1][column] : other[column];
}

enum { kRiso, kUiso, kZlpe, kZln, kUlpe };

}  // namespace

int GetStdMeasuringCodeOf(const UnicodeString& type, const UnicodeString& variable, int factor, int conductor) {
    Upper t{type.UpperCase()}, v{variable.UpperCase()};
    const auto uidn = {u"UIDN", u"UI?N", u"UI\u0394N"};
    if (t.has(u"UISO")) {
        if (v.has(u"UISO")) return 1000021;
        if (v.has(u"IISO")) return 1000020;
        return 0;
    }
    if (t.has(u"RISO")) {
        struct {
            const char16_t* part;
            int riso, uiso;
        } const rows[] = {{u"LPE", 70107, 70207}, {u"L1PE", 70108, 70208}, {u"L2PE", 70109, 70209},
                          {u"L3PE", 70110, 70210}, {u"NPE", 70105, 70205}};
        for (const auto& r : rows)
            if (v.has(r.part)) return v.has(u"RISO") ? r.riso : v.has(u"UISO") ? r.uiso : 0;
        if (v.has(u"RISO")) return ByConductor(kRiso, conductor);
        if (v.has(u"UISO")) return ByConductor(kUiso, conductor);
        return 0;
    }
    if (t.is(u"RLO") || t.is(u"RLO-25A")) {
        if (v.has(u"RLO+")) return 1000011;
        if (v.has(u"RLO-")) return v.has(u"OFFSET") ? 1000000 : 1000012;
        if (v.has(u"RLO")) return 30000;
        if (v.has(u"OFFSET")) return 1000000;
        if (v.has(u"I")) return 130000;
        return 0;
    }
    if (t.has(u"IMD")) {
        if (v.has(u"RLPE")) return 70107;
        if (v.has(u"UL1PE")) return 100106;
        if (v.has(u"UL2PE")) return 100107;
        if (v.has(u"UL1L2")) return 100103;
        if (v.has(u"ILPE")) return 1000005;
        if (v.has(u"IMD DAUER")) return 1000001;
        if (v.has(u"F")) return 100001;
        if (v.has(u"TA")) return 81000;
        return 0;
    }
    if (t.has(u"RCM-UIDN")) {
        if (v.any(uidn)) return 82003;
        if (v.has(u"RE")) return 90000;
        if (v.has(u"ULN")) return 100100;
        if (v.has(u"F")) return 100001;
        return 0;
    }
    if (t.has(u"URES")) {
        if (v.has(u"TU")) return 1000002;
        if (v.has(u"URES")) return 1000003;
        if (v.has(u"U")) return 100000;
        if (v.has(u"F")) return 100001;
        return 0;
    }
    if (t.is(u"RE")) {
        if (v.has(u"RE")) return 90000;
        if (v.has(u"UE")) return 90004;
        if (v.has(u"ULN")) return 100100;
        if (v.any(uidn)) return 82003;
        if (v.has(u"F")) return 100001;
        return 0;
    }
    if (t.has(u"ZLN")) {
        if (v.has(u"ZLN")) return v.has(u"OFFSET") ? 1000000 : ByConductor(kZln, conductor);
        if (v.has(u"IK")) return 60001;
        if (v.has(u"ULN")) return 100100;
        if (v.any({u"DU", u"?U"})) return v.has(u"OFFSET") ? 1000000 : 121000;
        if (v.has(u"OFFSET")) return 1000000;
        if (v.has(u"F")) return 100001;
        return 0;
    }
    if (t.has(u"ZLPE") || t.has(u"ZLOOP")) {
        if (v.any({u"ZLPE", u"Z-", u"Z+"})) return ByConductor(kZlpe, conductor);
        if (v.has(u"IK")) return 50001;
        if (v.has(u"ULN")) return 100100;
        if (v.has(u"F")) return 100001;
        return 0;
    }
    if (t.has(u"IF")) {
        if (v.any(uidn)) return 82003;
        if (v.any({u"ID", u"I?"})) return 82002;
        if (v.has(u"RE")) return 90000;
        if (v.has(u"ULN")) return 100100;
        if (v.has(u"F")) return 100001;
        return 0;
    }
    if (t.any({u"IDN", u"I?N", u"I\u0394N"})) {
        if (v.any(uidn)) return 82003;
        if (v.has(u"TA")) return factor;
        if (v.has(u"RE")) return 90000;
        if (v.has(u"ULN")) return 100100;
        if (v.has(u"F")) return 100001;
        return 0;
    }
    if (t.has(u"ZST")) {
        if (v.has(u"ZST")) return 70003;
        if (v.has(u"ULN")) return 100100;
        if (v.has(u"F")) return 100001;
        return 0;
    }
    if (t.has(u"ZAEHLER")) {
        if (v.has(u"P")) return 130003;
        if (v.has(u"ULN")) return 100100;
        if (v.has(u"F")) return 100001;
        return 0;
    }
    if (t.has(u"ZANGE")) {
        if (v.has(u"ZANGE")) return 130000;
        if (v.has(u"IL")) return 130000;
        if (v.has(u"U")) return 120000;
        if (v.has(u"S")) return 120002;
        return 0;
    }
    if (t.starts(u"U")) {
        if (v.any({u"UL3L1", u"UL1L3"})) return 100104;
        if (v.any({u"UL1L2", u"UL2L1"})) return 100103;
        if (v.any({u"UL2L3", u"UL3L2"})) return 100105;
        if (v.is(u"U")) return 100000;
        if (v.has(u"ULN")) return 100100;
        if (v.has(u"ULPE")) return ByConductor(kUlpe, conductor);
        if (v.has(u"UNPE")) return 100102;
        if (v.has(u"USPE")) return 100150;
        if (v.has(u"F")) return 100001;
        return 0;
    }
    if (t.is(u"RE-BAT")) {
        if (v.has(u"REZANGE")) return 90000;
        if (v.has(u"RE_BAT")) return 90000;
        if (v.any({u"U(S)", u"U_BAT (S)"})) return 1000006;
        if (v.any({u"U(H)", u"U_BAT (H)"})) return 1000007;
        if (v.has(u"F(M)")) return 100001;
        return 0;
    }
    if (t.is(u"IL")) {
        if (v.has(u"IL")) return 1000004;
        if (v.has(u"F")) return 100001;
        return 0;
    }
    if (t.is(u"HV-AC")) {
        if (v.has(u"UMAX")) return 1000013;
        if (v.has(u"I")) return 1000014;
        if (v.has(u"F")) return 1000015;
        return 0;
    }
    if (t.has(u"REISO")) {
        if (v.has(u"REISO")) return 1000018;
        if (v.has(u"UEISO")) return 1000019;
        return 0;
    }
    return 0;
}

}  // namespace VARN_M
