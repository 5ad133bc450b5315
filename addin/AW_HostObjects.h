// Proxies of the host's scripts, SQL databases with their transactions, and evaluation items.
#pragma once

#include "addin/AW_HostProxy.h"
#include "platform/vcl/UnicodeString.h"

namespace AW {

class CScript {
public:
    CScript(int hostHandle = 0, bool create = true);
    ~CScript();
    CScript(const CScript&) = delete;
    CScript& operator=(const CScript&) = delete;
    int hostHandle = 0;
};

class ADatabase {
public:
    explicit ADatabase(int hostHandle = 0) : hostHandle(hostHandle) {}
    virtual ~ADatabase();
    ADatabase(const ADatabase&) = delete;
    ADatabase& operator=(const ADatabase&) = delete;

    void StartTransaction();
    bool GetInTransaction();
    void Rollback();
    // The host's data set for the SQL text; the caller owns it, it is not open yet.
    void* CreateQuery(const UnicodeString& sql, int option);

    int hostHandle = 0;
    // The factory of the registry: an unbound proxy.
    static void* Factory(intptr_t);
};

class CDatabase : public ADatabase {
public:
    CDatabase(int hostHandle = 0, bool create = true);
};

// A scope over one database: starts a transaction when none runs and rolls it back at its end.
// It never commits.
class CTransaction {
public:
    explicit CTransaction(ADatabase* database);
    ~CTransaction();
    CTransaction(const CTransaction&) = delete;
    CTransaction& operator=(const CTransaction&) = delete;
    bool Started() const { return database_ != nullptr; }

private:
    ADatabase* database_ = nullptr;
};

class CEvalItems {
public:
    CEvalItems(int hostHandle = 0, bool create = true);
    ~CEvalItems();
    CEvalItems(const CEvalItems&) = delete;
    CEvalItems& operator=(const CEvalItems&) = delete;
    int hostHandle = 0;
};

}  // namespace AW
