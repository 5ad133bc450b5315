// The data-set import command: source choice, read-out or file, parse, model check, the
// installation choice in passes and the database writer per installation.
#pragma once

#include <memory>
#include <vector>

#include "import/VARN_M_ImportFilterObjects.h"
#include "xml/VARN_M_CompleteXMLObject.h"
#include "platform/vcl/AnsiString.h"
#include "platform/vcl/UnicodeString.h"

namespace VARN_M {

class CDriver;
class CProgressPhase;
class IProgress;

// The database writer as the command drives it: one per pass, one call per installation.
class IInstallationWriter {
public:
    virtual ~IInstallationWriter() = default;
    // True when the installation was written and committed; on false the writer has rolled it
    // back and told the user.
    virtual bool Import(CDatabaseObject& database, const CFilterObject& installation, const CStr_TESTDEVICE& device) = 0;
    virtual std::vector<UnicodeString> GetMessages() const = 0;
    // The user cancelled during the last installation or right after it: no other is written.
    virtual bool Cancelled() const { return false; }
};

// What the command needs of units built elsewhere; each part is optional and has the
// behaviour described beside it when missing.
struct CImportServices {
    // The writer of one pass. Missing: no installation can be written; the command says so.
    std::unique_ptr<IInstallationWriter> (*NewWriter)() = nullptr;
    // The progress form of the connection and read-out. Missing: a progress that shows nothing
    // and keeps the interface alive.
    std::unique_ptr<IProgress> (*NewProgress)() = nullptr;
};
CImportServices& ImportServices();

class CImport {
public:
    CImport();
    ~CImport();
    CImport(const CImport&) = delete;
    CImport& operator=(const CImport&) = delete;

    void Import();
    bool ReadFromInstrument();
    bool CollectInstallations(CCompleteXMLObject& data, CFilterObjects& installations);
    void AddFilterObject(const CStr_DBBase& installation, CFilterObjects& installations);
    bool ChooseInstallations(CFilterObjects& installations, CFilterObjects& chosen, bool& allDone);
    bool ImportInstallations(CCompleteXMLObject& data, CFilterObjects& installations, CFilterObjects& chosen);

    const UnicodeString& FileName() const { return fileName_; }
    int SourceChoice() const { return sourceChoice_; }

private:
    void InstallationPasses(CCompleteXMLObject& data);
    bool ReadDataSet(CCompleteXMLObject& data, bool checkFirmware);
    static void TellCancelled(const std::vector<UnicodeString>& written);
    void CopyTranslationFile();

    std::unique_ptr<CDriver> driver_;
    std::unique_ptr<IProgress> progress_;
    UnicodeString fileName_;
    int sourceChoice_ = 0;
};

// The pieces of the command that talk to the instrument link (kept in their own unit).
namespace ImportLink {
bool ReadInstrumentToFile(std::unique_ptr<CDriver>& driver, IProgress& progress, const UnicodeString& fileName);
bool CheckModel(const CStr_TESTDEVICE& device);
// The phase of a file source, started.
std::unique_ptr<CProgressPhase> StartFileSource(IProgress& progress);
// One progress step; raises the user's cancel.
void StepAndCheckCancel(IProgress& progress);
// A file's full name in the add-in's data folder; empty while the folder is not known.
UnicodeString DataFileName(const UnicodeString& fileName);
}  // namespace ImportLink

}  // namespace VARN_M
