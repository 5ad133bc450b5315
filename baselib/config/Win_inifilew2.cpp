/*
 * Adds to CIniFileW a separate default folder and a read-only warning whose text goes through the
 * escape step. SetPath stores the folder under a mutex, and Init copies it into the file name, so
 * later changes do not reach bound objects.
 */
#include "baselib/config/Win_inifilew2.h"

#include <mutex>

#include "baselib/config/ConfigText.h"
#include "platform/ids/IDS_PROC.h"
#include "platform/ui/UiDriver.h"
#include "platform/vcl/FileNames.h"

namespace WIN {
namespace {

std::mutex& Lock() {
    static std::mutex m;
    return m;
}

UnicodeString& Folder() {
    static UnicodeString f;
    return f;
}

}  // namespace

void CIniFileW2::SetPath(const UnicodeString& folder) {
    std::lock_guard<std::mutex> lock(Lock());
    Folder() = folder;
}

void CIniFileW2::Init(const UnicodeString& section, const UnicodeString& fileName) {
    UnicodeString name = fileName;
    // Only a bare name is completed; one with any folder part is taken as given.
    if (!name.IsEmpty() && ::ExtractFilePath(name).IsEmpty()) {
        std::lock_guard<std::mutex> lock(Lock());
        name = Folder() + name;
    }
    // The empty folder selects the plain joining form, so CIniFileW does not put its own default
    // folder in front.
    ini_.Init(section, name, UnicodeString());
}

bool CIniFileW2::ShowReadOnlyWarinig() {
    bool readOnly = FileReadOnly();
    if (readOnly) {
        UnicodeString text = I18N_ValueEvalSect(u"ids_BTL", u"IDS_IniFileReadOnlyWarning", ini_.GetIniFileName().c_str());
        // Shown as it is: the text, which holds the file name, is never used as a format.
        ui::Current().MessageBox(
            ui::MessageBoxRequest{BTL::configtext::ApplyEscapes(text), UnicodeString(), MB_ICONWARNING | MB_OK});
    }
    return readOnly;
}

}  // namespace WIN
