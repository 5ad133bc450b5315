/*
 * Answers whether the user may import, export or write certain kinds of record, and finds the text
 * that explains a refusal. Global rights go through AskRight, while rights on a table class are
 * asked of the database passed in. CheckImportPrivileges runs the three table checks over
 * kImportPrivilegeTables, gathers the refusal texts and lets the user decide once;
 * CollectImportRefusals makes the same walk with a caller's function and shows nothing. Both get
 * their texts through PrivilegeRefusalTextNumber.
 */
#include "instrument/VARN_M_Privileges.h"

#include "addin/AW_UserRights.h"
#include "addin/VARN_M_Ci18n.h"
#include "baselib/forms/BTL_MessageBox.h"
#include "hostdb/AW_CRoDatabase.h"
#include "instrument/VARN_M_InstrumentTexts.h"
#include "platform/win/WinTypes.h"

namespace VARN_M {

// The order here is the order in which refusals appear in the message. The size is written out, so
// it must change with the list: a missing entry would be filled up with table class 0.
const int kImportPrivilegeTables[19] = {244, 246, 1, 222, 171, 228, 173, 224, 172, 236,
                                        176, 234, 238, 177, 166, 167, 164, 165, 466};

namespace {

struct TKindRefusals {
    int tableClass;
    texts::TRightRefusals texts;
};

// Covers more table classes than the import asks about. Lookup is a linear search by table class,
// so the order of the rows does not matter, but each class may appear only once because the first
// hit answers.
constexpr TKindRefusals kTexts[] = {
    {1, texts::kCustomerRefusals},
    {21, texts::kTestEquipmentTypeRefusals},
    {23, texts::kTestEquipmentRefusals},
    {164, texts::kCableTypeRefusals},
    {165, texts::kTrippingCharacteristicRefusals},
    {166, texts::kProtectiveDeviceCategoryRefusals},
    {167, texts::kProtectiveDeviceTypeRefusals},
    {171, texts::kDistributorTypeRefusals},
    {172, texts::kRcdTypeRefusals},
    {173, texts::kCircuitTypeRefusals},
    {176, texts::kBondingConductorTypeRefusals},
    {177, texts::kEquipmentTypeRefusals},
    {218, texts::kLocationRefusals},
    {222, texts::kDistributorRefusals},
    {224, texts::kRcdRefusals},
    {228, texts::kCircuitRefusals},
    {234, texts::kBondingBusbarRefusals},
    {236, texts::kBondingConductorRefusals},
    {238, texts::kEquipmentRefusals},
    {244, texts::kFacilityRefusals},
    {246, texts::kFacilityTreeRefusals},
    {255, texts::kTestReportRefusals},
    {257, texts::kResultGroupRefusals},
    {260, texts::kReportDefectRefusals},
    {263, texts::kResultRefusals},
    {266, texts::kUsedTestEquipmentRefusals},
    {270, texts::kDefectGroupRefusals},
    {271, texts::kDefectCatalogueRefusals},
    {466, texts::kDueDateRefusals},
};

bool AskRight(const UnicodeString& group, const UnicodeString& right, int level) {
    AW::CUserRights rights;
    return rights.HasPrivilege(group, right, level, -1);
}

// The refusal is cleared first, so a granted privilege never leaves an earlier text behind. It can
// also stay empty on a false result, when no text number is known; callers must go by the return
// value.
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
    // All three have the same signature, so one loop can ask them in turn: 19 tables times 3
    // checks make 57 questions, and a refusal does not stop the walk.
    const Check checks[] = {&CheckInsertPrivilege, &CheckUpdatePrivilege, &CheckPrivilegeFive};
    for (int table : kImportPrivilegeTables) {
        for (Check check : checks) {
            UnicodeString refusal;
            if (check(table, refusal, database)) continue;
            mayGoOn = false;
            collected += refusal;
        }
    }
    // The user is asked only if there is something to show. Refusals that yield no text leave the
    // answer at false without a box; otherwise only Yes turns it back to true.
    if (!mayGoOn && !collected.IsEmpty())
        mayGoOn = Box(Text(texts::kRightsMissing) + collected + Text(texts::kImportAnyway),
                      MB_YESNO | MB_ICONWARNING) == IDYES;
    return mayGoOn;
}

// Returns 0 for an unknown table class, an unknown privilege, or a kind whose row holds 0. Table
// class 1 with kPrivilegeUpdate gives 600020041, while 218 with kPrivilegeFive gives 0.
int PrivilegeRefusalTextNumber(int tableClass, int privilege) {
    for (const TKindRefusals& t : kTexts) {
        if (t.tableClass != tableClass) continue;
        switch (privilege) {
            case kPrivilegeInsert: return t.texts.create;
            case kPrivilegeUpdate: return t.texts.change;
            case kPrivilegeFive: return t.texts.takeOver;
            default: return 0;
        }
    }
    return 0;
}

// Here a refusal is final for the result, as no question can override it. If only kPrivilegeUpdate
// on table class 1 is refused, the list holds just 600020041 and the answer is false.
bool CollectImportRefusals(const std::function<bool(int, int)>& granted, std::vector<int>& refusalTexts) {
    refusalTexts.clear();
    bool mayGoOn = true;
    for (int table : kImportPrivilegeTables) {
        for (int privilege : {kPrivilegeInsert, kPrivilegeUpdate, kPrivilegeFive}) {
            if (granted(table, privilege)) continue;
            mayGoOn = false;
            int text = PrivilegeRefusalTextNumber(table, privilege);
            // A refusal without a text number still counts in the result, so an empty list alone
            // does not mean that everything was granted.
            if (text) refusalTexts.push_back(text);
        }
    }
    return mayGoOn;
}

}  // namespace VARN_M
