#include "instrument/VARN_M_Privileges.h"

#include "addin/AW_UserRights.h"
#include "addin/VARN_M_Ci18n.h"
#include "baselib/forms/BTL_MessageBox.h"
#include "hostdb/AW_CRoDatabase.h"
#include "platform/win/WinTypes.h"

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

bool AskRight(const UnicodeString& group, const UnicodeString& right, int level) {
    AW::CUserRights rights;
    return rights.HasPrivilege(group, right, level, -1);
}

bool CheckPrivilege(int tableClass, int privilege, UnicodeString& refusal, AW::CRoDatabase& database) {
    refusal = UnicodeString();
    if (database.HasPrivilege(tableClass, privilege)) return true;
    int text = PrivilegeRefusalTextNumber(tableClass, privilege);
    if (text) refusal = Text(text);
    return false;
}

int Box(const UnicodeString& text, UINT flags) { return BTL::MessageBoxW(text.c_str(), static_cast<int>(flags)); }

}  // namespace

bool HasImportRight() { return AskRight(u"GLOBAL", u"DB", 5); }
bool HasExportRight() { return AskRight(u"GLOBAL", u"DB", 6); }
bool HasEisTestingRight() { return AskRight(u"GLOBAL", u"EIS_TESTING", 0); }

bool HasInsertPrivilege(int tableClass, AW::CRoDatabase& database) {
    return database.HasPrivilege(tableClass, kPrivilegeInsert);
}
bool HasUpdatePrivilege(int tableClass, AW::CRoDatabase& database) {
    return database.HasPrivilege(tableClass, kPrivilegeUpdate);
}
bool HasPrivilegeFive(int tableClass, AW::CRoDatabase& database) {
    return database.HasPrivilege(tableClass, kPrivilegeFive);
}

bool CheckInsertPrivilege(int tableClass, UnicodeString& refusal, AW::CRoDatabase& database) {
    return CheckPrivilege(tableClass, kPrivilegeInsert, refusal, database);
}
bool CheckUpdatePrivilege(int tableClass, UnicodeString& refusal, AW::CRoDatabase& database) {
    return CheckPrivilege(tableClass, kPrivilegeUpdate, refusal, database);
}
bool CheckPrivilegeFive(int tableClass, UnicodeString& refusal, AW::CRoDatabase& database) {
    return CheckPrivilege(tableClass, kPrivilegeFive, refusal, database);
}

bool CheckImportPrivileges(AW::CRoDatabase& database) {
    bool mayGoOn = true;
    UnicodeString collected;
    using Check = bool (*)(int, UnicodeString&, AW::CRoDatabase&);
    const Check checks[] = {&CheckInsertPrivilege, &CheckUpdatePrivilege, &CheckPrivilegeFive};
    for (int table : kImportPrivilegeTables) {
        for (Check check : checks) {
            UnicodeString refusal;
            if (check(table, refusal, database)) continue;
            mayGoOn = false;
            collected += refusal;
        }
    }
    if (!mayGoOn && !collected.IsEmpty())
        mayGoOn = Box(Text(600020090) + collected + Text(600020091), MB_YESNO | MB_ICONWARNING) == IDYES;
    return mayGoOn;
}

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
