// The "AAddIn" entries: each takes the add-in object first and calls one of its operations.
#include "addin/AW_AAddIn.h"
#include "addin/AW_AMetaModule.h"
#include "addin/KW_EntryGuard.h"
#include "addin/KW_FunctionExportMap.h"

namespace AW {
namespace {

// The cast checks nothing, so the pointer must be the very AAddIn pointer that QUELV put into the
// link block. Null throws, so call this only inside a guard's lambda, never directly in an entry.
AAddIn* Self(void* object) {
    if (!object) throw Exception(u"the host called an add-in entry without the add-in object");
    return static_cast<AAddIn*>(object);
}

// Modules come first, so the add-in's own Init runs after their creation has been tried; the
// queued form classes go to the host last. An exception from Init skips that handover.
void InitEntry(void* object) {
    KW::GuardVoid("AAddIn.Init", [&] {
        AAddIn* self = Self(object);
        // A repeated Init makes no second module through GMetaModule, which remembers that its
        // module was created.
        AMetaModule::CreateAll();
        self->Init();
        AAddIn::HandOverFormClasses();
    });
}

// One instantiation serves one operation without arguments or answer. The call through the member
// pointer is still virtual, so an override in the concrete add-in runs.
template <void (AAddIn::*Op)()>
void VoidEntry(void* object) {
    KW::GuardVoid("AAddIn", [&] { (Self(object)->*Op)(); });
}

// The operation returns its string by value, which would die with the lambda, so the object keeps
// the text and the host gets a pointer to it. A later GetCaption call therefore ends the life of
// the text that GetAddInName gave. A failed call answers with an empty literal, not null.
template <UnicodeString (AAddIn::*Op)()>
const char16_t* TextEntry(void* object) {
    return KW::Guard("AAddIn", static_cast<const char16_t*>(u""), [&] {
        AAddIn* self = Self(object);
        return self->KeepResultText((self->*Op)());
    });
}

// Turns the bool into exactly 0 or 1 in 32 bits: the default HasTesterDetection gives 1, and a
// failed call counts as false.
template <bool (AAddIn::*Op)()>
int32_t BoolEntry(void* object) {
    return KW::Guard("AAddIn", int32_t(0), [&] { return (Self(object)->*Op)() ? int32_t(1) : int32_t(0); });
}

int64_t GetVersionNoEntry(void* object) {
    return KW::Guard("AAddIn.GetVersionNo", int64_t(0), [&] { return Self(object)->GetVersionNo(); });
}

int32_t DoCommandLineEntry(void* object, intptr_t value) {
    return KW::Guard("AAddIn.DoCommandLine", int32_t(0), [&] { return Self(object)->DoCommandLine(value); });
}

int32_t DoCommandLine64Entry(void* object, intptr_t value, int64_t* result) {
    return KW::Guard("AAddIn.DoCommandLine64", int32_t(0),
                     [&] { return Self(object)->DoCommandLine64(value, result); });
}

int32_t DoCommandLineExEntry(void* object, intptr_t a, intptr_t b) {
    return KW::Guard("AAddIn.DoCommandLineEx", int32_t(0), [&] { return Self(object)->DoCommandLineEx(a, b); });
}

// AAddIn has no operation for this key, so the entry answers 0 without looking at the object. It
// needs no guard, as nothing in it can throw.
int32_t DoJSONCommandEntry(void*, intptr_t, intptr_t) { return 0; }

int32_t DoXMLCommandEntry(void* object, intptr_t a, intptr_t b) {
    return KW::Guard("AAddIn.DoXMLCommand", int32_t(0), [&] { return Self(object)->DoXMLCommand(a, b); });
}

void ExecuteHelpEntry(void* object, intptr_t value) {
    KW::GuardVoid("AAddIn.ExecuteHelp", [&] { Self(object)->ExecuteHelp(value); });
}

int32_t ExecuteTableAddInDialogEntry(void* object, intptr_t a, intptr_t b, intptr_t c, intptr_t d) {
    return KW::Guard("AAddIn.ExecuteTableAddInDialog", int32_t(0),
                     [&] { return Self(object)->ExecuteTableAddInDialog(a, b, c, d); });
}

int32_t ExecuteRecordAddInDialogEntry(void* object, intptr_t a, intptr_t b, intptr_t c, intptr_t d) {
    return KW::Guard("AAddIn.ExecuteRecordAddInDialog", int32_t(0),
                     [&] { return Self(object)->ExecuteRecordAddInDialog(a, b, c, d); });
}

// With the mask, 0x100 arrives as false and 0x101 as true.
void OnShowStartDialogEntry(void* object, intptr_t value) {
    // Only the low byte carries the flag.
    KW::GuardVoid("AAddIn.OnShowStartDialog", [&] { Self(object)->OnShowStartDialog((value & 0xFF) != 0); });
}

void OnOpenDialogEntry(void* object, intptr_t value) {
    KW::GuardVoid("AAddIn.OnOpenDialog", [&] { Self(object)->OnOpenDialog(value); });
}

void OnCloseDialogEntry(void* object, intptr_t value) {
    KW::GuardVoid("AAddIn.OnCloseDialog", [&] { Self(object)->OnCloseDialog(value); });
}

void OnDialogEventEntry(void* object, intptr_t a, intptr_t b, intptr_t c, intptr_t d) {
    KW::GuardVoid("AAddIn.OnDialogEvent", [&] { Self(object)->OnDialogEvent(a, b, c, d); });
}

// A null name reaches the operation as an empty string. The guard gets two substitute answers
// here, 0 for a failure and 1 for a cancel.
int32_t OnReceiveFromEntry(void* object, intptr_t a, const UnicodeString* name, intptr_t c) {
    // Only a message the add-in handles runs anything a user can cancel.
    return KW::Guard("AAddIn.OnReceiveFrom", int32_t(0), int32_t(1),
                     [&] { return Self(object)->OnReceiveFrom(a, name ? *name : UnicodeString(), c); });
}

int32_t OnReceiveFromModuleEntry(void* object, intptr_t a, intptr_t b, intptr_t c, intptr_t d) {
    return KW::Guard("AAddIn.OnReceiveFromModule", int32_t(0),
                     [&] { return Self(object)->OnReceiveFromModule(a, b, c, d); });
}

int32_t OnReceiveFromPrintModuleEntry(void* object, intptr_t a, intptr_t b, intptr_t c) {
    return KW::Guard("AAddIn.OnReceiveFromPrintModule", int32_t(0),
                     [&] { return Self(object)->OnReceiveFromPrintModule(a, b, c); });
}

// Runs the registration during static initialisation; the comma expression only supplies a value
// for the constant.
[[maybe_unused]] const bool kEntered = (RegisterAddInEntries(), true);

}  // namespace

// The first call enters the keys, and later ones return at once, so calling this again from
// elsewhere adds no duplicates.
void RegisterAddInEntries() {
    static bool done = false;
    if (done) return;
    done = true;
    const char* c = "AAddIn";
    // The host finds functions by these strings and gets them back as untyped addresses, so a
    // changed key or parameter list breaks its call without a compile error.
    KW::AddEntry(&InitEntry, c, "Init");
    KW::AddEntry(&VoidEntry<&AAddIn::AfterInit>, c, "AfterInit");
    KW::AddEntry(&VoidEntry<&AAddIn::BeforeDelete>, c, "BeforeDelete");
    KW::AddEntry(&TextEntry<&AAddIn::GetAddInName>, c, "GetAddInName");
    KW::AddEntry(&TextEntry<&AAddIn::GetGroupName>, c, "GetGroupName");
    KW::AddEntry(&TextEntry<&AAddIn::GetCaption>, c, "GetCaption");
    KW::AddEntry(&GetVersionNoEntry, c, "GetVersionNo");
    KW::AddEntry(&TextEntry<&AAddIn::GetVersionText>, c, "GetVersionText");
    KW::AddEntry(&TextEntry<&AAddIn::GetCopyrightText>, c, "GetCopyrightText");
    KW::AddEntry(&DoCommandLineEntry, c, "DoCommandLine");
    KW::AddEntry(&DoCommandLine64Entry, c, "DoCommandLine64");
    KW::AddEntry(&DoCommandLineExEntry, c, "DoCommandLineEx");
    KW::AddEntry(&DoJSONCommandEntry, c, "DoJSONCommand");
    KW::AddEntry(&DoXMLCommandEntry, c, "DoXMLCommand");
    KW::AddEntry(&BoolEntry<&AAddIn::HasHelp>, c, "HasHelp");
    KW::AddEntry(&ExecuteHelpEntry, c, "ExecuteHelp");
    KW::AddEntry(&BoolEntry<&AAddIn::HasOptionsDialog>, c, "HasOptionsDialog");
    KW::AddEntry(&VoidEntry<&AAddIn::ExecuteOptionsDialog>, c, "ExecuteOptionsDialog");
    KW::AddEntry(&BoolEntry<&AAddIn::HasTesterDetection>, c, "HasTesterDetection");
    KW::AddEntry(&ExecuteTableAddInDialogEntry, c, "ExecuteTableAddInDialog");
    KW::AddEntry(&ExecuteRecordAddInDialogEntry, c, "ExecuteRecordAddInDialog");
    KW::AddEntry(&VoidEntry<&AAddIn::OnOpenDB>, c, "OnOpenDB");
    KW::AddEntry(&VoidEntry<&AAddIn::OnCloseDB>, c, "OnCloseDB");
    KW::AddEntry(&OnOpenDialogEntry, c, "OnOpenDialog");
    KW::AddEntry(&OnShowStartDialogEntry, c, "OnShowStartDialog");
    KW::AddEntry(&OnCloseDialogEntry, c, "OnCloseDialog");
    KW::AddEntry(&OnDialogEventEntry, c, "OnDialogEvent");
    KW::AddEntry(&OnReceiveFromEntry, c, "OnReceiveFrom");
    KW::AddEntry(&OnReceiveFromModuleEntry, c, "OnReceiveFromModule");
    KW::AddEntry(&OnReceiveFromPrintModuleEntry, c, "OnReceiveFromPrintModule");
}

}  // namespace AW
