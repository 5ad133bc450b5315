// Modules the add-in offers the host's own dialogs: the module class tree with its operations
// in slot order, the tester information record, and the detection interfaces.
#pragma once

#include <cstdint>

#include "platform/vcl/UnicodeString.h"

namespace BTL {
class COutStream;
class CInStream;
}  // namespace BTL
namespace UTL {
class CVariant;
}  // namespace UTL

namespace AW {

class CPwrInstResult;

// The identity of an instrument as the host receives it.
struct CTesterInfo {
    UnicodeString manufacturer;
    UnicodeString type;
    UnicodeString serialNumber;
    UnicodeString firmware;
    int32_t reserved[4] = {0, 0, 0, 0};
};

class ADevice {
public:
    virtual ~ADevice();
    virtual UnicodeString GetCaption() = 0;
    virtual UnicodeString GetVersionText() = 0;
    virtual UnicodeString GetPortName() { return UnicodeString(); }
    int hostHandle = 0;
};

class ADetectionHandler {
public:
    virtual void ShowPort(const char* port, const char* baudRate) = 0;
    virtual void DeviceFound(ADevice* device) = 0;
    virtual int32_t Notify() = 0;

protected:
    ~ADetectionHandler() = default;
};

// The host's table of three detection functions.
struct DetectionFunctions {
    void (*ShowPort)(const char* port, const char* baudRate);
    void (*DeviceFound)(intptr_t deviceHandle);
    int32_t (*Notify)();
};

class CTesterDetectionHandler : public ADetectionHandler {
public:
    explicit CTesterDetectionHandler(const DetectionFunctions* table) : table_(table) {}
    virtual ~CTesterDetectionHandler() = default;
    void ShowPort(const char* port, const char* baudRate) override;
    void DeviceFound(ADevice* device) override;
    int32_t Notify() override;

private:
    const DetectionFunctions* table_;
};

class AObject {
public:
    AObject() = default;
    virtual ~AObject();
    AObject(const AObject&) = delete;
    AObject& operator=(const AObject&) = delete;
    virtual void Write(BTL::COutStream&) {}
    virtual void Read(BTL::CInStream&) {}
    int hostHandle = 0;
};

class AModule : public AObject {
public:
    virtual void UserCancel() {}
    virtual UnicodeString GetCaption() = 0;
    virtual UnicodeString GetVersionText() = 0;
    virtual void Init() {}
    virtual void ReAddFunctions() {}
    virtual bool HasHelp() { return false; }
    virtual void ExecuteHelp(int) {}
    virtual bool HasOptionsDialog() { return false; }
    virtual bool ReservedQuery() { return false; }  // a slot without entry key
    virtual void ExecuteOptionsDialog() {}
    virtual void ReservedOperation() {}  // a slot without entry key
};

class AM_InstallationTester : public AModule {
public:
    virtual int32_t Import() { return 0; }
    virtual int32_t Import2(bool) { return Import(); }
    virtual int32_t Import3(int value) { return Import2(value == 1); }
    virtual bool GetTesterInfo(CTesterInfo*) { return false; }
};

// The kind of module this add-in implements; its host half is a "CM_PwrInstTester".
class AM_PwrInstTester : public AM_InstallationTester {
public:
    AM_PwrInstTester(int hostHandle, bool create);

    void DefExtraValueField(int number, const UnicodeString& caption, const UnicodeString& second);
    void SetFieldValue(int fieldNumber, const UnicodeString& value);
    void NewValueGroupFor(void* recordObject, UTL::CVariant* value);
    void AddResult(CPwrInstResult* result);
};

class AM_Tester : public AModule {
public:
    virtual void ReservedTesterOperation() {}  // a slot without entry key
    virtual int32_t HasWorkStepDialog(intptr_t) { return 0; }
    virtual int32_t ExecuteWorkStepDialog(intptr_t, intptr_t) { return 0; }
    virtual void GetMemo(intptr_t, BTL::COutStream&) {}
    virtual void GetImage(intptr_t, BTL::COutStream&) {}
    virtual int32_t DetectTester(ADetectionHandler*) { return 0; }
};

class AM_FunctionTester : public AM_Tester {
public:
    virtual int32_t IsResultDrawable(intptr_t) { return 0; }
    virtual int32_t ExecuteResultDialog(intptr_t, intptr_t, intptr_t) { return 0; }
    virtual int32_t DrawResult(intptr_t, intptr_t, intptr_t, intptr_t, intptr_t) { return 0; }
    virtual void ReservedChartOperation1() {}  // slots without entry keys
    virtual void ReservedChartOperation2() {}
    virtual int32_t IsConvertibleToChart(intptr_t) { return 0; }
    virtual int32_t ConvertToChart(intptr_t, intptr_t, intptr_t, intptr_t) { return 0; }
};

}  // namespace AW
