// The tester-name export: the host's employees into the instrument's selection list 24.
#pragma once

#include <memory>
#include <vector>

#include "export/VARN_M_Export.h"
#include "instrument/VARN_M_Driver.h"

namespace VARN_M {

using CEmployeeVector = std::vector<CEmployee>;

class CExport_TesterNames {
public:
    CExport_TesterNames();
    ~CExport_TesterNames();
    CExport_TesterNames(const CExport_TesterNames&) = delete;
    CExport_TesterNames& operator=(const CExport_TesterNames&) = delete;

    void Run();
    bool CollectEmployees();
    bool Export();
    // Needs the driver set by Export; reports failure without one.
    bool SendNames(bool clearFirst);

    const CEmployeeVector& Employees() const { return employees; }

private:
    std::unique_ptr<ZVRO::AwCDatabase> hostDatabase;
    // Set by Export and released by SendNames, so the connection does not outlast the sending.
    std::unique_ptr<CDriver> driver;
    CExportProgress progressForm;
    // Filled by CollectEmployees in cursor order, which is also the sending order.
    CEmployeeVector employees;
};

}  // namespace VARN_M
