// The add-in's handle on the host's record-object database: transactions, number generation,
// records by class number and key, SQL, counts, refreshes and table privileges.
#pragma once

#include <cstdint>

#include "platform/vcl/UnicodeString.h"

namespace AW {

class ARoObject;
class CRoKey;
class CRoFieldNos;

class CRoDatabase {
public:
    // With create set and handle 0 a new host database object is made ("_CRoDatabase" "NewLink").
    CRoDatabase(intptr_t handle = 0, bool create = true);
    // Virtual: the host's "DelObject" deletes derived databases through this class.
    virtual ~CRoDatabase();
    CRoDatabase(const CRoDatabase&) = delete;
    CRoDatabase& operator=(const CRoDatabase&) = delete;

    // A new record object of the table, or null; the plain database makes none.
    virtual ARoObject* NewRoObject(int32_t cls);

    int32_t GetHandle() const { return handle_; }
    void ClearHandle() { handle_ = 0; }

    void StartTransaction();
    void Commit();
    void Rollback();
    // Skipped when the host has no such method.
    void ClearCaches();
    UnicodeString GenFacilityNo(int64_t customerId);
    UnicodeString GenFacilityPartNo(int64_t facilityId, int32_t partKind);
    ARoObject* CreateRecord(int32_t cls);
    // The record whose primary key equals the key, or null. Host-owned.
    ARoObject* GetRecord(int32_t cls, const CRoKey& key);
    // The record whose listed fields equal the key's values in order, or null; null without
    // asking the host when the counts differ.
    ARoObject* LoadRecord(int32_t cls, const CRoKey& key, const CRoFieldNos& fields);
    bool ExecSQL(const UnicodeString& sql, bool flag);
    int32_t GetRecordCount(int32_t cls, int32_t mode);
    void InvalidateDS(int32_t cls);
    void InvalidateLookupDS(int32_t cls);
    void Refresh(int32_t cls);
    bool HasPrivilege(int32_t cls, int32_t kind);

    // The record-object interface version and the host definition number the wrappers were
    // made from.
    static constexpr int32_t kVersion = 110;
    static constexpr int32_t kDefinitionNo = 11904;

protected:
    int32_t handle_ = 0;
};

}  // namespace AW
