// The add-in's settings file: the framework's sections "STANDARD", "COMMUNICATION" and
// "IMPORT", held in memory, read all at once and written all at once when something changed.
#pragma once

#include <functional>
#include <set>
#include <memory>
#include <string>

#include "platform/vcl/AnsiString.h"
#include "platform/vcl/IniFiles.h"
#include "platform/vcl/UnicodeString.h"

namespace AWU {

class AIniFile {
public:
    explicit AIniFile(const UnicodeString& fileName);
    virtual ~AIniFile();
    AIniFile(const AIniFile&) = delete;
    AIniFile& operator=(const AIniFile&) = delete;

    virtual void ReadAll() = 0;
    virtual void WriteAll() = 0;

    void Read() { ReadAll(); }
    // Writes everything; a file that cannot be written is reported in a message box and the
    // values stay modified in memory.
    void Write();
    // Writes everything because the user asked to (a dialog's OK): a failure is told even when
    // the file's failure was told before.
    void Save();
    // Runs a write of this file as Write does: made writable first, a failure reported (once for
    // the file until it has been written again) and not passed on. Answers whether it went through.
    bool Guarded(const std::function<void()>& write);
    bool ValueExists(const UnicodeString& section, const UnicodeString& key);
    // Writes in between reach the file at the last EndUpdate, in one rewrite (TIniFile's update).
    void BeginUpdate() { ini_->BeginUpdate(); }
    void EndUpdate() { ini_->EndUpdate(); }
    // The message of a settings file that could not be written (catalogue text "IDS_Err_WriteIni").
    // Told once for the file until it has been written again, or always when asked.
    static void ReportWriteFailure(const UnicodeString& fileName, const UnicodeString& reason, bool always = false);
    const UnicodeString& FileName() const { return fileName_; }

protected:
    TIniFile& Ini() { return *ini_; }
    // Runs the body in one update of the file (dropped when the body raises).
    void InOneUpdate(const std::function<void()>& body);

private:
    bool Guarded(const std::function<void()>& write, bool tellAlways);
    // Upper-case names of the files whose failure was told and that have not been written since.
    static std::set<std::u16string>& ReportedFailures();
    UnicodeString fileName_;
    std::unique_ptr<TIniFile> ini_;
};

class CIniFile : public AIniFile {
public:
    // The current add-in's settings file.
    CIniFile();
    CIniFile(bool standardOnly, const UnicodeString& fileName);

    void ReadAll() override;
    void WriteAll() override;
    virtual void ReadStandard();
    virtual void ReadCommunication();
    virtual void ReadImport();
    virtual void ReadSpecific() {}
    virtual void WriteStandard();
    virtual void WriteCommunication();
    virtual void WriteImport();
    virtual void WriteSpecific() {}

    virtual void SetAddInActive(bool on);
    virtual void SetVersion(const UnicodeString& version);
    virtual void SetAddInName(const UnicodeString& name);
    virtual void SetShowFirstUseDialog(bool on);
    virtual bool GetShowFirstUseDialog();
    virtual void SetDetectionActive(bool on);
    virtual void SetUsedPort(int port);
    virtual void SetSupportedPortTypes(const UnicodeString& types);
    virtual void SetUsedPortType(const UnicodeString& type);
    virtual void SetLoggingActive(bool on);
    virtual void SetDataFileMode(int mode);
    virtual void SetDetectionSoundOn(bool on);
    virtual void SetSupportMode(bool on);
    virtual UnicodeString GetUsedPortName();
    virtual int ReadUsedPort();
    virtual int ReadMaxPortsNumber();
    virtual int ReadDataFileMode();

    bool IsModified() const { return modified_; }
    const UnicodeString& CurrentSection() const { return section_; }

    bool addInActive = false;
    UnicodeString version;
    UnicodeString addInName;
    UnicodeString showFirstUseDialog;
    bool detectionActive = false;
    int usedPort = 0;
    int maxPortsNumber = 0;
    bool useInvalidPorts = false;
    UnicodeString supportedPortTypes;
    UnicodeString usedPortType;
    bool loggingActive = false;
    bool detectionSoundOn = false;
    bool supportModeOn = false;
    int dataFileMode = 0;

    static const char16_t* DataFileModeName(int mode);

protected:
    void SetSection(const UnicodeString& section) { section_ = section; }
    void MarkModified() { modified_ = true; }
    // Single values in the current section ("NONE" when none is current).
    bool GetBool(const UnicodeString& key, bool def);
    int GetInt(const UnicodeString& key, int def);
    UnicodeString GetText(const UnicodeString& key, const UnicodeString& def);
    void PutBool(const UnicodeString& key, bool value);
    void PutInt(const UnicodeString& key, int value);
    void PutText(const UnicodeString& key, const UnicodeString& value);

    // Setter helper: stores and marks modified only when the value differs.
    template <typename T>
    void Change(T& field, const T& value) {
        if (!(field == value)) {
            field = value;
            modified_ = true;
        }
    }

private:
    const UnicodeString& Section();
    bool standardOnly_ = false;
    bool modified_ = false;
    UnicodeString section_;
};

// The two upper-case hexadecimal digits of a byte.
AnsiString ByteToHex(unsigned char byte);

}  // namespace AWU
