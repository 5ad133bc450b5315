// Binds the communication settings of the framework's settings object to the controls of a
// settings form: port detection, detection sound, the port box and the data-file mode. Writing
// the file stays with the owner of the settings object.
#pragma once

#include <vector>

#include "addin/AWU_IniFile.h"
#include "instrument/Win_com.h"
#include "platform/vcl/StdCtrls.h"

namespace AWU {

// The standard error box of a guarded step: location and message.
void ShowGuardedException(const UnicodeString& location, const UnicodeString& message);

class CComPrefs {
public:
    CComPrefs() = default;
    CComPrefs(const CComPrefs&) = delete;
    CComPrefs& operator=(const CComPrefs&) = delete;

    // Also makes "ids_AWU" the current section of the host's catalogue.
    void SetIniFile(CIniFile* iniFile);

    virtual void SetDetectFlagControl(TCheckBox* box) { detectFlag_ = box; }
    virtual void SetDetectTonesControl(TCheckBox* box) { detectTones_ = box; }
    virtual void SetPortsControl(TComboBox* box, bool withTypeEntries, bool withTypeNames);
    virtual void SetDataFileModeControl(TRadioGroup* group) { dataFileMode_ = group; }
    // Each step under its own guard: a failing step is shown and the next one runs.
    virtual void Load();
    // Failures go to the caller.
    virtual void Store();
    virtual void LoadDetectFlag();
    virtual void LoadDetectTones();
    virtual void LoadPortsList();
    virtual void LoadDataFileMode();
    virtual void StoreDetectFlag();
    virtual void StoreDetectTones();
    virtual void StorePort();
    virtual void StoreDataFileMode();

    const std::vector<WIN::ECom>& Ports() const { return ports_; }
    int TypeEntryCount() const { return typeEntryCount_; }

    // "Supported port types" split by the comma-text rule, each item trimmed.
    static std::vector<UnicodeString> SplitPortTypes(const UnicodeString& types);

private:
    CIniFile* iniFile_ = nullptr;
    TCheckBox* detectFlag_ = nullptr;
    TCheckBox* detectTones_ = nullptr;
    TComboBox* ports_box_ = nullptr;
    TRadioGroup* dataFileMode_ = nullptr;
    bool withTypeEntries_ = false;
    bool withTypeNames_ = false;
    std::vector<WIN::ECom> ports_;
    int typeEntryCount_ = 0;
};

}  // namespace AWU
