// The machine export: the host's inventory devices of a machine type, each under its owner,
// sent to the instrument as its database.
#pragma once

#include <cstdint>
#include <memory>

#include "export/VARN_M_Export.h"

namespace ZVRO {
// A forward declaration is enough, as the class only passes pointers to devices.
class AwCDevice;
}

namespace VARN_M {

// Not copyable, because it owns the database and the instrument connection.
class CMExport {
public:
    CMExport();
    ~CMExport();
    CMExport(const CMExport&) = delete;
    CMExport& operator=(const CMExport&) = delete;

    void Export();
    // Refreshes noAs_ and nameAs_ before adding anything to db.
    bool CollectMachines(CDatabaseObject& db);
    ZVRO::AwCDevice* LoadDevice(int64_t id);
    bool AddMachine(ZVRO::AwCDevice* device, CDatabaseObject& db);
    CStr_DBBase* FindOrAddCustomer(ZVRO::AwCCustomer* customer, CDatabaseObject& db);
    // Can throw when the device kind has no designation and the settings use it as id.
    void AddMachineElement(CStr_DBBase* customer, ZVRO::AwCDevice* device, CDatabaseObject& db);
    static void ReportMissingDesignation(const AnsiString& deviceNo, const UnicodeString& marker, const AnsiString& customer);
    static XML::CAttributes BuildAttributes(int typeId, CStr_DBBase& element);

    bool SendExportFile(const UnicodeString& fileName, bool flag);
    static bool LoadExportFile(const UnicodeString& fileName, AnsiString& text, bool flag);
    bool Send(const AnsiString& text);

private:
    std::unique_ptr<ZVRO::AwCDatabase> hostDatabase;
    std::unique_ptr<CDriver> driver;
    CExportProgress progressForm;
    // 0 puts the device number into the id, 1 the description of the device kind.
    int noAs_ = 0;
    // 1 puts the device number into the text, 2 the kind's description; any other value leaves it
    // unset.
    int nameAs_ = 2;
};

}  // namespace VARN_M
