// A host cursor that walks all records of one table.
#pragma once

#include <cstdint>

namespace AW {

class ARoObject;
class CRoDatabase;

class CRoCursor {
public:
    // Always a new host cursor ("NewLink"), then "Init" with the database and the class.
    CRoCursor(CRoDatabase& db, int32_t cls);
    // Around an existing host cursor (the host's "NewObject"): no "Init".
    CRoCursor(intptr_t handle, bool create);
    ~CRoCursor();
    CRoCursor(const CRoCursor&) = delete;
    CRoCursor& operator=(const CRoCursor&) = delete;

    int32_t GetHandle() const { return handle_; }
    void ClearHandle() { handle_ = 0; }

    void Open1(int32_t number, bool flag);
    void Close();
    void Next();
    int32_t CountRecords();
    CRoDatabase* getDatabase();
    bool isEof();
    // Host-owned, or null.
    ARoObject* getCurRecord();

private:
    int32_t handle_ = 0;
};

}  // namespace AW
