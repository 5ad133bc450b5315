/*
 * Loads the add-in's settings into fields and writes them back when a setter has changed one.
 * ReadAll and WriteAll walk through the sections in order, setting the current section before the
 * methods that read or write its keys. Setters touch memory only, so a change is lost unless Write
 * or Save follows. Both of these run WriteAll inside Guarded, which clears blocking file
 * attributes and turns a failure into a message, while InOneUpdate gathers the single values into
 * one rewrite. The record of failures already told is shared by the settings objects. Derived
 * classes add their own keys through ReadSpecific and WriteSpecific.
 */
#include "addin/AWU_IniFile.h"

#include "addin/AWU_AAddIn.h"
#include "platform/ids/IDS_PROC.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/SysUtils.h"
#include "platform/win/Kernel32.h"

namespace AWU {
namespace {

// The position is the mode number, and the order also decides which name wins in ReadDataFileMode.
// The limit 4 there and in DataFileModeName must follow a change of this list.
const char16_t* const kModeNames[] = {u"none", u"log", u"via", u"from", u"into"};

UnicodeString ReplaceFirst(const UnicodeString& text, const UnicodeString& what, const UnicodeString& with) {
    int p = text.Pos(what);
    // Pos counts from 1, so 0 means there is nothing to replace and the text goes back unchanged.
    if (p == 0) return text;
    UnicodeString r = text;
    r.Delete(p, what.Length());
    r.Insert(with, p);
    return r;
}

}  // namespace

AIniFile::AIniFile(const UnicodeString& fileName) : fileName_(fileName), ini_(std::make_unique<TIniFile>(fileName)) {}

AIniFile::~AIniFile() = default;

void AIniFile::InOneUpdate(const std::function<void()>& body) {
    ini_->BeginUpdate();
    try {
        body();
        // EndUpdate stands inside the try because the rewrite itself can fail. Abandoning then
        // takes the file object out of its update, and the error goes on to the caller.
        ini_->EndUpdate();
    } catch (...) {
        ini_->AbandonUpdate();
        throw;
    }
}

void AIniFile::Write() { Guarded([this] { WriteAll(); }, false); }

void AIniFile::Save() { Guarded([this] { WriteAll(); }, true); }

bool AIniFile::Guarded(const std::function<void()>& write) { return Guarded(write, false); }

bool AIniFile::Guarded(const std::function<void()>& write, bool tellAlways) {
    try {
        DWORD attributes = GetFileAttributesW(fileName_.c_str());
        // A file that does not exist yet answers INVALID_FILE_ATTRIBUTES, a value with every bit
        // set. It would pass the mask test, so it is ruled out first.
        if (attributes != INVALID_FILE_ATTRIBUTES &&
            (attributes & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN))) {
            // Just these two bits are removed and the others kept. They are not set again after
            // the write.
            SetFileAttributesW(fileName_.c_str(), attributes & ~(FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN));
        }
        write();
    } catch (const Exception& e) {
        ReportWriteFailure(fileName_, e.Message, tellAlways);
        return false;
    }
    // A write kept for a later update of the file has not reached it yet: it proves nothing.
    if (!ini_->InUpdate()) ReportedFailures().erase(fileName_.UpperCase().str());
    return true;
}

std::set<std::u16string>& AIniFile::ReportedFailures() {
    static std::set<std::u16string> reported;
    return reported;
}

void AIniFile::ReportWriteFailure(const UnicodeString& fileName, const UnicodeString& reason, bool always) {
    // Settings objects are made by the dozen, at the start and in every command: an unwritable
    // file is one failure, told once, until a write shows it mended.
    bool first = ReportedFailures().insert(fileName.UpperCase().str()).second;
    if (!first && !always) return;
    UnicodeString text = _g_IDS.instance ? _g_IDS.instance->ValueS(u"ids_AWU", u"IDS_Err_WriteIni")
                                         : IDS_Marker(u"ids_AWU", u"IDS_Err_WriteIni");
    // Outside texts are inserted as they are, never used as a format; a catalogue without the
    // placeholders still shows which file failed and why.
    if (text.Pos(u"%1") == 0) text += u" %1";
    if (text.Pos(u"%2") == 0) text += u"\n%2";
    // A catalogue text "Failed" has by now become "Failed %1" with "%2" on the next line, so both
    // the file name and the reason find a place.
    text = ReplaceFirst(text, u"%1", fileName);
    text = ReplaceFirst(text, u"%2", reason);
    // Before the application object exists nothing is shown, yet the failure already counts as
    // told.
    if (Application) Application->MessageBox(text, UnicodeString(), MB_ICONERROR | MB_OK);
}

bool AIniFile::ValueExists(const UnicodeString& section, const UnicodeString& key) {
    return ini_->ValueExists(section, key);
}

// Without a current framework the file name is empty. standardOnly_ stays false here, so this form
// handles the further sections too.
CIniFile::CIniFile() : AIniFile(AAddIn::CurrentFramework() ? AAddIn::CurrentFramework()->GetIniFileName() : u"") {}

CIniFile::CIniFile(bool standardOnly, const UnicodeString& fileName) : AIniFile(fileName), standardOnly_(standardOnly) {}

const UnicodeString& CIniFile::Section() {
    if (section_.IsEmpty()) section_ = u"NONE";
    return section_;
}

bool CIniFile::GetBool(const UnicodeString& key, bool def) { return Ini().ReadBool(Section(), key, def); }
int CIniFile::GetInt(const UnicodeString& key, int def) { return Ini().ReadInteger(Section(), key, def); }
UnicodeString CIniFile::GetText(const UnicodeString& key, const UnicodeString& def) {
    return Ini().ReadString(Section(), key, def);
}
void CIniFile::PutBool(const UnicodeString& key, bool value) { Ini().WriteBool(Section(), key, value); }
void CIniFile::PutInt(const UnicodeString& key, int value) { Ini().WriteInteger(Section(), key, value); }
void CIniFile::PutText(const UnicodeString& key, const UnicodeString& value) { Ini().WriteString(Section(), key, value); }

void CIniFile::ReadAll() {
    // Cleared before the reading, not after it: ReadStandard may correct the version or name
    // through setters, and that mark must survive so that a following Write stores them.
    modified_ = false;
    section_ = u"STANDARD";
    ReadStandard();
    if (!standardOnly_) {
        section_ = u"COMMUNICATION";
        ReadCommunication();
        section_ = u"IMPORT";
        ReadImport();
        section_ = u"SPECIFIC";
        // What the derived class writes while it reads (an upgrade of its keys) reaches the file
        // in one rewrite.
        // A file that cannot be written then is reported as a write of it is, and the values
        // read stay.
        Guarded([this] { InOneUpdate([this] { ReadSpecific(); }); });
    }
    // Parks single-value access outside the real sections, so a later Get or Put cannot land in
    // the one read last.
    section_ = u"NONE";
}

void CIniFile::WriteAll() {
    if (!modified_) return;
    // Every key goes to the file in one rewrite, and none when nothing changed its text; the
    // values stay modified when the file cannot be written.
    InOneUpdate([this] {
        section_ = u"STANDARD";
        WriteStandard();
        // An object for the standard section alone has not read the others, and their fields still
        // hold the constructor's values. Writing them would replace real settings, for example the
        // used port with 0, which means COM 1.
        if (!standardOnly_) {
            section_ = u"COMMUNICATION";
            WriteCommunication();
            section_ = u"IMPORT";
            WriteImport();
            section_ = u"SPECIFIC";
            WriteSpecific();
        }
    });
    modified_ = false;
}

void CIniFile::ReadStandard() {
    version = GetText(u"Version", u"");
    addInName = GetText(u"AddIn name", u"");
    // Kept as text because it has three forms: "1" shows the dialog, "0" does not, and "never"
    // also keeps a new version from switching it on.
    showFirstUseDialog = GetText(u"Show first use dialog", u"1");
    addInActive = GetBool(u"AddIn is active", true);
    bool versionChanged = false;
    if (AAddIn* fw = AAddIn::CurrentFramework()) {
        UnicodeString shortName = fw->GetShortAddInName();
        if (shortName != addInName) SetAddInName(shortName);
        UnicodeString fileVersion = fw->GetFileVersion();
        // A stored "1.0" against a library at "1.1" takes over the new version and brings the
        // first-use dialog back. A new file has no version and counts as changed too.
        if (fileVersion != version) {
            SetVersion(fileVersion);
            versionChanged = true;
        }
    }
    if (versionChanged && showFirstUseDialog.Trim().LowerCase() != u"never") SetShowFirstUseDialog(true);
}

void CIniFile::ReadCommunication() {
    detectionActive = GetBool(u"Detection active", true);
    usedPort = ReadUsedPort();
    maxPortsNumber = ReadMaxPortsNumber();
    useInvalidPorts = GetBool(u"Use invalid ports", false);
    supportedPortTypes = GetText(u"Supported port types", u",Serial");
    usedPortType = GetText(u"Used port type", u"");
    loggingActive = GetBool(u"Logging active", true);
    detectionSoundOn = GetBool(u"Detection sound on", false);
    supportModeOn = GetBool(u"Support mode on", true);
}

void CIniFile::ReadImport() { dataFileMode = ReadDataFileMode(); }

void CIniFile::WriteStandard() {
    PutText(u"Version", version);
    PutText(u"AddIn name", addInName);
    PutText(u"Show first use dialog", showFirstUseDialog);
    PutBool(u"AddIn is active", addInActive);
}

// The key texts must match those in ReadCommunication, otherwise a saved value is not found again
// and the default returns.
void CIniFile::WriteCommunication() {
    PutBool(u"Detection active", detectionActive);
    PutInt(u"Used port", usedPort);
    PutInt(u"Max. ports number", maxPortsNumber);
    PutBool(u"Use invalid ports", useInvalidPorts);
    PutText(u"Supported port types", supportedPortTypes);
    PutText(u"Used port type", usedPortType);
    PutBool(u"Logging active", loggingActive);
    PutBool(u"Detection sound on", detectionSoundOn);
    PutBool(u"Support mode on", supportModeOn);
}

void CIniFile::WriteImport() { PutText(u"Data file mode", DataFileModeName(dataFileMode)); }

// A number outside 0 to 4 gives an empty text, which contains none of the names and is read back
// as mode 0.
const char16_t* CIniFile::DataFileModeName(int mode) { return mode >= 0 && mode <= 4 ? kModeNames[mode] : u""; }

void CIniFile::SetAddInActive(bool on) { Change(addInActive, on); }
void CIniFile::SetVersion(const UnicodeString& v) { Change(version, v); }
void CIniFile::SetAddInName(const UnicodeString& n) { Change(addInName, n); }
// Writes just "1" or "0", so a call also replaces a stored "never".
void CIniFile::SetShowFirstUseDialog(bool on) { Change(showFirstUseDialog, UnicodeString(on ? u"1" : u"0")); }
bool CIniFile::GetShowFirstUseDialog() { return showFirstUseDialog == u"1"; }
void CIniFile::SetDetectionActive(bool on) { Change(detectionActive, on); }
void CIniFile::SetUsedPort(int port) { Change(usedPort, port); }
void CIniFile::SetSupportedPortTypes(const UnicodeString& t) { Change(supportedPortTypes, t); }
void CIniFile::SetUsedPortType(const UnicodeString& t) { Change(usedPortType, t); }
void CIniFile::SetLoggingActive(bool on) { Change(loggingActive, on); }
void CIniFile::SetDataFileMode(int mode) { Change(dataFileMode, mode); }
void CIniFile::SetDetectionSoundOn(bool on) { Change(detectionSoundOn, on); }

// Support mode carries two other settings with it: on means logging and data file mode 2 ("via"),
// off means no logging and mode 0 ("none"). Values set separately before are overwritten.
void CIniFile::SetSupportMode(bool on) {
    Change(supportModeOn, on);
    Change(loggingActive, on);
    Change(dataFileMode, on ? 2 : 0);
}

UnicodeString CIniFile::GetUsedPortName() {
    if (usedPort == -1) return UnicodeString();
    // Ports are stored from 0 and shown from 1: 0 is "COM 1", 255 is "COM 256". The value -1
    // stands for no port and gives an empty name.
    return UnicodeString(u"COM ") + IntToStr(usedPort + 1);
}

int CIniFile::ReadUsedPort() {
    int v = GetInt(u"Used port", -1);
    // The highest stored port is 255; 256 and above are read as no port.
    return v >= 256 ? -1 : v;
}

int CIniFile::ReadMaxPortsNumber() {
    int v = GetInt(u"Max. ports number", 20);
    // Values from 1 to 256 are accepted, and anything else falls back to 20, the same as a missing
    // key.
    return (v <= 0 || v > 256) ? 20 : v;
}

int CIniFile::ReadDataFileMode() {
    UnicodeString mode = GetText(u"Data file mode", u"via").LowerCase();
    for (int i = 0; i <= 4; ++i)
        if (mode.Pos(kModeNames[i]) > 0) return i;
    return 0;
}

AnsiString ByteToHex(unsigned char byte) { return AnsiString(IntToHex(byte, 2)); }

}  // namespace AWU
