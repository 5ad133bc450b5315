/*
 * Translates the host's flat calls into virtual calls on modules and devices, and a module's own
 * requests into calls of host functions. Apart from the constant answers, an entry takes the
 * object as an untyped pointer, casts it to the class it serves and works inside a named guard.
 * Enter ties the entries to their keys during static initialization. An object and its host half
 * are joined by hostHandle, and the side that ends the pair decides whether the destructor still
 * has a half to release. During detection, a handler turns the module's reports into calls through
 * the host's function table.
 */
#include "addin/AW_Modules.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <typeinfo>

#include "addin/AW_HostProxy.h"
#include "addin/AW_Vectors.h"

namespace AW {
namespace {

KW::CHostFunction<DelLinkFn> gObjectDelLink("AObject", "DelLink");
KW::CHostFunction<NewLinkFn> gTesterNewLink("CM_PwrInstTester", "NewLink");

// A cast from a void pointer neither checks nor adjusts anything, so object must be the address of
// a T. The class in an entry's key therefore has to fit the object: AM_Tester and
// AM_InstallationTester are siblings, and an object of one must not reach the entries of the
// other.
template <typename T>
T* As(void* object) {
    if (!object) throw Exception(u"the host called a module entry without its object");
    return static_cast<T*>(object);
}

// Destroys an object the host dropped: no "DelLink" follows.
void DelObjectEntry(void* object) {
    KW::GuardVoid("DelObject", [&] {
        if (!object) return;
        auto* o = static_cast<AObject*>(object);
        // Must come before the delete, because the destructor reads this field to release the host
        // half.
        o->hostHandle = 0;
        delete o;
    });
}

// Devices need their own entry because ADevice does not derive from AObject; casting one to
// AObject would use the wrong class layout.
void DelDeviceEntry(void* device) {
    KW::GuardVoid("ADevice.DelObject", [&] {
        if (!device) return;
        auto* d = static_cast<ADevice*>(device);
        d->hostHandle = 0;
        delete d;
    });
}

// The name the run-time type gives, "VARN_M::CMPwrInstTester" for the add-in's module.
std::string TypeNameOf(const AObject& object) {
    // The typeid of a reference to a polymorphic class gives the most derived type, so a module
    // seen as AObject still yields its own name. For example, "N6VARN_M15CMPwrInstTesterE" becomes
    // "VARN_M::CMPwrInstTester".
    int status = 0;
    // The demangler allocates its result with malloc, hence std::free as the deleter.
    std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(typeid(object).name(), nullptr, nullptr, &status),
                                                std::free);
    // When demangling fails, the raw type name is returned instead.
    return status == 0 && name ? std::string(name.get()) : std::string(typeid(object).name());
}

void WriteEntry(void* object, TStream* stream) {
    KW::GuardVoid("AObject.Write", [&] {
        if (!stream) throw Exception(u"AObject.Write without a stream");
        // The wrapper lives only for this call, so Write must not keep a reference to it.
        CVclOutStream out(stream);
        As<AObject>(object)->Write(out);
    });
}

void ReadEntry(void* object, TStream* stream) {
    KW::GuardVoid("AObject.Read", [&] {
        if (!stream) throw Exception(u"AObject.Read without a stream");
        CVclInStream in(stream);
        As<AObject>(object)->Read(in);
    });
}

void GetMemoEntry(void* m, intptr_t value, TStream* stream) {
    KW::GuardVoid("AM_Tester.GetMemo", [&] {
        if (!stream) throw Exception(u"AM_Tester.GetMemo without a stream");
        CVclOutStream out(stream);
        As<AM_Tester>(m)->GetMemo(value, out);
    });
}

void GetImageEntry(void* m, intptr_t value, TStream* stream) {
    KW::GuardVoid("AM_Tester.GetImage", [&] {
        if (!stream) throw Exception(u"AM_Tester.GetImage without a stream");
        CVclOutStream out(stream);
        As<AM_Tester>(m)->GetImage(value, out);
    });
}

// Asks the host for the number of the object's class, using the run-time type name in the same
// qualified form that CRegisteredClass::Register takes. Renaming a class or moving it to another
// namespace changes the name sent here.
int32_t GetAddInCIDEntry(void* object) {
    return KW::Guard("AObject.GetAddInCID", int32_t(0), [&] {
        AddInLink* link = HostLink();
        if (!link || !link->hostFunctions || !link->hostFunctions->GetAddInClassID)
            throw Exception(u"the host offers no class numbers");
        // The string from TypeNameOf is a temporary that lasts until the end of this statement,
        // long enough for the call but no longer.
        return static_cast<int32_t>(link->hostFunctions->GetAddInClassID(link, TypeNameOf(*As<AObject>(object)).c_str()));
    });
}

void UserCancelEntry(void* m) { KW::GuardVoid("AModule.UserCancel", [&] { As<AModule>(m)->UserCancel(); }); }

void CaptionEntry(UnicodeString* out, void* m) {
    KW::GuardVoid("AModule.GetCaption", [&] {
        // The text is fetched before out is tested, so the module's GetCaption runs even when the
        // host passes no place for the result. If it throws, the host's string is left as it was.
        UnicodeString t = As<AModule>(m)->GetCaption();
        if (out) *out = t;
    });
}

void VersionTextEntry(UnicodeString* out, void* m) {
    KW::GuardVoid("AModule.GetVersionText", [&] {
        UnicodeString t = As<AModule>(m)->GetVersionText();
        if (out) *out = t;
    });
}

void InitEntry(void* m) {
    KW::GuardVoid("AModule.Init", [&] {
        As<AModule>(m)->Init();
        // Functions are added only after Init has returned; if Init throws, this step is skipped.
        // The host can also ask for it again through its own entry, so an override has to cope
        // with repeated calls.
        As<AModule>(m)->ReAddFunctions();
    });
}

void ReAddFunctionsEntry(void* m) { KW::GuardVoid("AModule.ReAddFunctions", [&] { As<AModule>(m)->ReAddFunctions(); }); }
// Serves Open, Close and IsActive alike. It ignores the object, so a module has no say in these
// answers.
int32_t AnswerTrue(void*) { return 1; }
int32_t HasHelpEntry(void* m) {
    return KW::Guard("AModule.HasHelp", int32_t(0), [&] { return As<AModule>(m)->HasHelp() ? 1 : 0; });
}
void ExecuteHelpEntry(void* m, intptr_t context) {
    KW::GuardVoid("AModule.ExecuteHelp", [&] { As<AModule>(m)->ExecuteHelp(static_cast<int>(context)); });
}
int32_t HasOptionsDialogEntry(void* m) {
    return KW::Guard("AModule.HasOptionsDialog", int32_t(0), [&] { return As<AModule>(m)->HasOptionsDialog() ? 1 : 0; });
}
void ExecuteOptionsDialogEntry(void* m) {
    KW::GuardVoid("AModule.ExecuteOptionsDialog", [&] { As<AModule>(m)->ExecuteOptionsDialog(); });
}

int32_t ImportEntry(void* m) {
    return KW::Guard("AM_InstallationTester.Import", int32_t(0), [&] { return As<AM_InstallationTester>(m)->Import(); });
}
int32_t Import2Entry(void* m, intptr_t value) {
    // Only the low byte of the argument carries the flag; higher bits are ignored. 0x101 gives
    // true and 0x100 gives false.
    return KW::Guard("AM_InstallationTester.Import2", int32_t(0),
                     [&] { return As<AM_InstallationTester>(m)->Import2((value & 0xFF) != 0); });
}
// By default Import3 calls Import2 with value == 1, and Import2 calls Import. A module that
// overrides just Import thus serves all three keys, while one that overrides Import2 sees 1 as
// true and any other value, such as 2, as false.
int32_t Import3Entry(void* m, intptr_t value) {
    return KW::Guard("AM_InstallationTester.Import3", int32_t(0),
                     [&] { return As<AM_InstallationTester>(m)->Import3(static_cast<int>(value)); });
}
int32_t GetTesterInfoEntry(void* m, CTesterInfo* info) {
    // The record pointer is passed on untested, so an override has to deal with null itself before
    // filling it in.
    return KW::Guard("AM_InstallationTester.GetTesterInfo", int32_t(0),
                     [&] { return As<AM_InstallationTester>(m)->GetTesterInfo(info) ? 1 : 0; });
}

int32_t HasWorkStepDialogEntry(void* m, intptr_t a) {
    return KW::Guard("AM_Tester.HasWorkStepDialog", int32_t(0), [&] { return As<AM_Tester>(m)->HasWorkStepDialog(a); });
}
int32_t ExecuteWorkStepDialogEntry(void* m, intptr_t a, intptr_t b) {
    return KW::Guard("AM_Tester.ExecuteWorkStepDialog", int32_t(0),
                     [&] { return As<AM_Tester>(m)->ExecuteWorkStepDialog(a, b); });
}
int32_t DetectTesterEntry(void* m, const DetectionFunctions* table) {
    return KW::Guard("AM_Tester.DetectTester", int32_t(0), [&] {
        // The handler sits on the stack, so a module may use it during DetectTester but must not
        // keep its address. A null table is accepted here and shows up as an exception at the
        // first report that needs it.
        CTesterDetectionHandler handler(table);
        return As<AM_Tester>(m)->DetectTester(&handler);
    });
}

int32_t IsResultDrawableEntry(void* m, intptr_t a) {
    return KW::Guard("AM_FunctionTester.IsResultDrawable", int32_t(0),
                     [&] { return As<AM_FunctionTester>(m)->IsResultDrawable(a); });
}
int32_t ExecuteResultDialogEntry(void* m, intptr_t a, intptr_t b, intptr_t c) {
    return KW::Guard("AM_FunctionTester.ExecuteResultDialog", int32_t(0),
                     [&] { return As<AM_FunctionTester>(m)->ExecuteResultDialog(a, b, c); });
}
// The five values pass through undecoded; their meaning is a matter between the host and the
// override. Without an override the answer is 0.
int32_t DrawResultEntry(void* m, intptr_t a, intptr_t b, intptr_t c, intptr_t d, intptr_t e) {
    return KW::Guard("AM_FunctionTester.DrawResult", int32_t(0),
                     [&] { return As<AM_FunctionTester>(m)->DrawResult(a, b, c, d, e); });
}
int32_t IsConvertibleToChartEntry(void* m, intptr_t a) {
    return KW::Guard("AM_FunctionTester.IsConvertibleToChart", int32_t(0),
                     [&] { return As<AM_FunctionTester>(m)->IsConvertibleToChart(a); });
}
int32_t ConvertToChartEntry(void* m, intptr_t a, intptr_t b, intptr_t c, intptr_t d) {
    return KW::Guard("AM_FunctionTester.ConvertToChart", int32_t(0),
                     [&] { return As<AM_FunctionTester>(m)->ConvertToChart(a, b, c, d); });
}

// Shared body of the three device text entries. Calling through the member pointer still
// dispatches virtually, so the concrete device's override runs; a device without its own
// GetPortName returns an empty string.
void DeviceTextEntry(UnicodeString* out, void* d, UnicodeString (ADevice::*op)()) {
    KW::GuardVoid("ADevice", [&] {
        if (!d) throw Exception(u"the host called a device entry without its object");
        UnicodeString t = (static_cast<ADevice*>(d)->*op)();
        if (out) *out = t;
    });
}
void DeviceCaptionEntry(UnicodeString* out, void* d) { DeviceTextEntry(out, d, &ADevice::GetCaption); }
void DeviceVersionEntry(UnicodeString* out, void* d) { DeviceTextEntry(out, d, &ADevice::GetVersionText); }
void DevicePortEntry(UnicodeString* out, void* d) { DeviceTextEntry(out, d, &ADevice::GetPortName); }

// The strings are the keys of the entries, so each must keep its exact spelling and stand beside a
// function with the matching parameters.
void Enter() {
    static bool done = false;
    if (done) return;
    done = true;
    KW::AddEntry(&DelObjectEntry, "AObject", "DelObject");
    KW::AddEntry(&GetAddInCIDEntry, "AObject", "GetAddInCID");
    KW::AddEntry(&WriteEntry, "AObject", "Write");
    KW::AddEntry(&ReadEntry, "AObject", "Read");
    KW::AddEntry(&GetMemoEntry, "AM_Tester", "GetMemo");
    KW::AddEntry(&GetImageEntry, "AM_Tester", "GetImage");
    const char* m = "AModule";
    // The same function is entered for AObject and AModule, since deleting through the virtual
    // destructor of AObject suits both.
    KW::AddEntry(&DelObjectEntry, m, "DelObject");
    KW::AddEntry(&UserCancelEntry, m, "UserCancel");
    KW::AddEntry(&CaptionEntry, m, "GetCaption");
    KW::AddEntry(&VersionTextEntry, m, "GetVersionText");
    KW::AddEntry(&InitEntry, m, "Init");
    KW::AddEntry(&ReAddFunctionsEntry, m, "ReAddFunctions");
    KW::AddEntry(&AnswerTrue, m, "Open");
    KW::AddEntry(&AnswerTrue, m, "Close");
    KW::AddEntry(&AnswerTrue, m, "IsActive");
    KW::AddEntry(&HasHelpEntry, m, "HasHelp");
    KW::AddEntry(&ExecuteHelpEntry, m, "ExecuteHelp");
    KW::AddEntry(&HasOptionsDialogEntry, m, "HasOptionsDialog");
    KW::AddEntry(&ExecuteOptionsDialogEntry, m, "ExecuteOptionsDialog");
    const char* it = "AM_InstallationTester";
    KW::AddEntry(&ImportEntry, it, "Import");
    KW::AddEntry(&Import2Entry, it, "Import2");
    KW::AddEntry(&Import3Entry, it, "Import3");
    KW::AddEntry(&GetTesterInfoEntry, it, "GetTesterInfo");
    KW::AddEntry(&HasWorkStepDialogEntry, "AM_Tester", "HasWorkStepDialog");
    KW::AddEntry(&ExecuteWorkStepDialogEntry, "AM_Tester", "ExecuteWorkStepDialog");
    KW::AddEntry(&DetectTesterEntry, "AM_Tester", "DetectTester");
    const char* ft = "AM_FunctionTester";
    KW::AddEntry(&IsResultDrawableEntry, ft, "IsResultDrawable");
    KW::AddEntry(&ExecuteResultDialogEntry, ft, "ExecuteResultDialog");
    KW::AddEntry(&DrawResultEntry, ft, "DrawResult");
    KW::AddEntry(&IsConvertibleToChartEntry, ft, "IsConvertibleToChart");
    KW::AddEntry(&ConvertToChartEntry, ft, "ConvertToChart");
    KW::AddEntry(&DelDeviceEntry, "ADevice", "DelObject");
    KW::AddEntry(&DeviceCaptionEntry, "ADevice", "GetCaption");
    KW::AddEntry(&DeviceVersionEntry, "ADevice", "GetVersionText");
    KW::AddEntry(&DevicePortEntry, "ADevice", "GetPortName");
}

[[maybe_unused]] const bool kEntered = (Enter(), true);

}  // namespace

// Leaves hostHandle alone, unlike the destructor of AObject: a device class that binds a host half
// has to release it itself. Being the first virtual function that is neither pure nor inline, it
// also places the class's vtable in this file.
ADevice::~ADevice() = default;

void CTesterDetectionHandler::ShowPort(const char* port, const char* baudRate) {
    if (!table_ || !table_->ShowPort) throw Exception(u"the host's detection table has no ShowPort");
    table_->ShowPort(port, baudRate);
}

void CTesterDetectionHandler::DeviceFound(ADevice* device) {
    // A null device is ignored before the table is looked at, so it never raises the exception
    // below.
    if (!device) return;
    if (!table_ || !table_->DeviceFound) throw Exception(u"the host's detection table has no DeviceFound");
    // The host is given the handle, not the pointer, so the device must be bound to its host half
    // before it is reported.
    table_->DeviceFound(device->hostHandle);
}

int32_t CTesterDetectionHandler::Notify() {
    if (!table_ || !table_->Notify) throw Exception(u"the host's detection table has no Notify");
    return table_->Notify();
}

// Runs after the destructors of derived classes, so they can still use the host half. One
// "DelLink" serves all modules, including those whose half came from the "NewLink" of
// "CM_PwrInstTester".
AObject::~AObject() { ReleaseHostHalf(gObjectDelLink, hostHandle); }

AM_PwrInstTester::AM_PwrInstTester(int handle, bool create) {
    // Assigned in the body because hostHandle belongs to AObject and cannot be initialized from
    // here. While this runs, overrides of further derived classes are not in force yet, and
    // GetCaption and GetVersionText are still pure.
    hostHandle = BindHostHalf(gTesterNewLink, handle, create, this);
}

void AM_PwrInstTester::DefExtraValueField(int number, const UnicodeString& caption, const UnicodeString& second) {
    using Fn = void (*)(intptr_t, intptr_t, const UnicodeString*, const UnicodeString*);
    static KW::CHostFunction<Fn> fn("CM_PwrInstTester", "DefExtraValueField");
    // The strings go over as addresses of UnicodeString objects, not as character pointers, so
    // both sides must agree on the layout of that class.
    fn.Get()(hostHandle, number, &caption, &second);
}

void AM_PwrInstTester::SetFieldValue(int fieldNumber, const UnicodeString& value) {
    using Fn = void (*)(intptr_t, intptr_t, const UnicodeString*);
    static KW::CHostFunction<Fn> fn("CM_PwrInstTester", "SetFieldValue");
    fn.Get()(hostHandle, fieldNumber, &value);
}

void AM_PwrInstTester::NewValueGroupFor(void* recordObject, UTL::CVariant* value) {
    using Fn = void (*)(intptr_t, void*, UTL::CVariant*);
    static KW::CHostFunction<Fn> fn("CM_PwrInstTester", "NewValueGroupFor");
    fn.Get()(hostHandle, recordObject, value);
}

void AM_PwrInstTester::AddResult(CPwrInstResult* result) {
    using Fn = void (*)(intptr_t, CPwrInstResult*);
    static KW::CHostFunction<Fn> fn("CM_PwrInstTester", "AddResult");
    // The host gets the address of the record itself, which makes the order and types of the
    // fields in CPwrInstResult part of the interface.
    fn.Get()(hostHandle, result);
}

}  // namespace AW
