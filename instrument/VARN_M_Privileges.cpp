#include "instrument/VARN_M_Privileges.h"

namespace VARN_M {

const int kImportPrivilegeTables[19] = {244, 246, 1, 222, 171, 228, 173, 224, 172, 236,
                                        176, 234, 238, 177, 166, 167, 164, 165, 466};

namespace {

struct TRefusalTexts {
    int tableClass;
    int insert;
    int update;  // 0: no text
    int five;
};

constexpr TRefusalTexts kTexts[] = {
    {1, 600020042, 600020041, 700020258},   {164, 600020025, 600020024, 700020282},
    {165, 600020076, 600020075, 700020283}, {166, 600020029, 600020028, 700020280},
    {167, 600020027, 600020026, 700020281}, {171, 600020021, 600020020, 700020275},
    {172, 600020019, 600020018, 700020277}, {173, 600020097, 0, 700020276},
    {176, 600020069, 0, 700020271},         {177, 600020023, 0, 700020279},
    {222, 600020059, 600020058, 700020265}, {224, 600020061, 600020060, 700020266},
    {228, 600020063, 600020062, 700020267}, {234, 600020065, 600020064, 700020268},
    {236, 600020067, 600020066, 700020269}, {238, 600020074, 600020073, 700020278},
    {244, 600020015, 600020014, 700020273}, {246, 600020017, 600020016, 700020274},
    {466, 600020077, 600020078, 700020284},
};

}  // namespace

int PrivilegeRefusalTextNumber(int tableClass, int privilege) {
    for (const TRefusalTexts& t : kTexts) {
        if (t.tableClass != tableClass) continue;
        switch (privilege) {
            case kPrivilegeInsert: return t.insert;
            case kPrivilegeUpdate: return t.update;
            case kPrivilegeFive: return t.five;
            default: return 0;
        }
    }
    return 0;
}

bool CollectImportRefusals(const std::function<bool(int, int)>& granted, std::vector<int>& refusalTexts) {
    refusalTexts.clear();
    bool mayGoOn = true;
    for (int table : kImportPrivilegeTables) {
        for (int privilege : {kPrivilegeInsert, kPrivilegeUpdate, kPrivilegeFive}) {
            if (granted(table, privilege)) continue;
            mayGoOn = false;
            int text = PrivilegeRefusalTextNumber(table, privilege);
            if (text) refusalTexts.push_back(text);
        }
    }
    return mayGoOn;
}

}  // namespace VARN_M
