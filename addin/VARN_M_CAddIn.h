// This add-in's add-in object: one instance for the life of the library.
#pragma once

#include "addin/AWU_AAddIn.h"
#include "addin/VARN_M_CmdReceiver.h"

namespace VARN_M {

class CAddIn : public AWU::AAddIn, public CCmdReceiver {
public:
    explicit CAddIn(intptr_t value = 0);
    ~CAddIn() override;

    UnicodeString GetAddInName() override { return u"HLX::KELDRIX_VX"; }
    bool HasOptionsDialog() override { return true; }
    void ExecuteOptionsDialog() override { Execute(205); }
    bool HasTesterDetection() override { return false; }
    int32_t OnReceiveFrom(intptr_t, const UnicodeString& name, intptr_t) override;
    void AfterFrameworkInit() override;
    void AddSupportFiles(TStrings* files) override;
    // The commands of the menu entries: import and exports here, the rest in the receiver.
    void Execute(int command) override;

    static void RegisterFactory();
    static const char* TypeName() { return "VARN_M::CAddIn"; }
    // The global instance (null before static initialisation made it or after unload).
    static CAddIn* Instance();
};

// Registers the class and makes the global instance, each once; every unit that needs the add-in
// object before the host binds calls it from its static initialisation.
void EnsureAddInObject();

}  // namespace VARN_M
