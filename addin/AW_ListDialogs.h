// The host's list dialogs: pick a record in the host's own selection dialog, walk a list, read
// and write fields of its current row.
#pragma once

#include <cstdint>

#include "addin/AW_HostProxy.h"
#include "platform/vcl/UnicodeString.h"

namespace AW {

class CLST {
public:
    CLST(int hostHandle, bool create);
    CLST(int hostHandle, bool create, int tableDialog);
    // A new host half showing the given table dialog.
    explicit CLST(int tableDialog);
    virtual ~CLST();
    CLST(const CLST&) = delete;
    CLST& operator=(const CLST&) = delete;

    int64_t GetCurrID();
    bool Eof();
    void First();
    void Next();
    void Refresh();
    void* GetDataSet();
    UnicodeString GetStringValueOf(const UnicodeString& field);
    void SetStringValueOf(const UnicodeString& field, const UnicodeString& value);
    // The id the user chose, 0 when none.
    int64_t ExecuteSelectLST();

    int TableDialog() const { return tableDialog_; }
    int hostHandle = 0;

private:
    int tableDialog_ = 0;
};

class ALST_Base : public CLST {
public:
    ALST_Base(int hostHandle, bool create, int tableDialog);
};

class CLST_EI_Facility : public ALST_Base {
public:
    CLST_EI_Facility(int hostHandle = 0, bool create = true);
    // Id of the duplicated installation tree; 0 when nothing was made or the host cannot.
    int64_t DupCurTree();
};

class CLST_Inventory : public ALST_Base {
public:
    CLST_Inventory(int hostHandle = 0, bool create = true);
};

class CLST_VDE_0100 : public ALST_Base {
public:
    CLST_VDE_0100(int hostHandle = 0, bool create = true);
};

class CLST_Customer {
public:
    CLST_Customer(int hostHandle = 0, bool create = true);
    ~CLST_Customer();
    CLST_Customer(const CLST_Customer&) = delete;
    CLST_Customer& operator=(const CLST_Customer&) = delete;
    int64_t ExecuteSelectLST();
    int hostHandle = 0;
};

}  // namespace AW
