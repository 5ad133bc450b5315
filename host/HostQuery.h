// The data sets the host hands out for SQL queries ("ADatabase" "CreateQuery"): the statement
// runs on the host database when the data set opens.
#pragma once

#include "platform/vcl/DB.h"

namespace host {

class THostQuery : public TDataSet {
    ZENTA_CLASS(THostQuery, TDataSet)
public:
    explicit THostQuery(TComponent* owner = nullptr) : TDataSet(owner) {}
    UnicodeString SQL;

protected:
    void InternalOpen() override;
};

// "ADatabase" "CreateQuery".
void RegisterQueryMethods();

}  // namespace host
