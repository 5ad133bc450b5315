// What the driver tests share: services with settings of the test's choosing, a progress form
// that records its phases and can cancel, and a UI driver that records message boxes.
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "PtyLine.h"
#include "instrument/VARN_M_Connection.h"
#include "platform/ui/UiDriver.h"
#include "platform/win/DriveMap.h"
#include "../support/TempFolder.h"

namespace testing_support {

struct TestServices : VARN_M::IDriverServices {
    VARN_M::CDriverSettings settings;
    std::map<std::u16string, std::string> saved;
    std::vector<std::string> compatible;
    bool confirmModel = true;
    int modelChecks = 0;
    VARN_M::CDriverSettings ReadSettings() override { return settings; }
    // Gives the number instead of the wording, so Text(12) is "T12;". The semicolon closes the
    // number: a search for "T1;" does not hit "T12;".
    UnicodeString Text(int number) override {
        std::string text = "T";
        text += std::to_string(number);
        text += ";";
        return UnicodeString(text.c_str());
    }
    // Exact matches only; the list starts empty, so no model is compatible until a test adds one.
    bool IsCompatibleModel(const AnsiString& no) override {
        for (const std::string& c : compatible)
            if (c == no.str()) return true;
        return false;
    }
    bool CheckInstrumentModel(const VARN_M::CStr_TESTDEVICE&, bool) override {
        // Counted whatever the answer is, so a refused check can be told from one that was not
        // made.
        ++modelChecks;
        return confirmModel;
    }
    bool IsT885ModelGroup(const AnsiString&) override { return false; }
    // The working folder is C:\work, the data folder C:\data; data files are kept as plain text.
    bool SaveDataFile(const AnsiString& text, const UnicodeString& name) override {
        // The map is keyed by the name as passed, the file lies in the working folder; saving the
        // same name again replaces both.
        saved[name.str()] = text.str();
        std::ofstream out(drivemap::ToHost(WorkingFileName(name).str()), std::ios::binary | std::ios::trunc);
        out << text.str();
        return true;
    }
    AnsiString LoadDataFileText(const UnicodeString& name) override {
        // A file that cannot be opened reads as empty text, just like an empty file.
        std::ifstream in(drivemap::ToHost(WorkingFileName(name).str()), std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return AnsiString(s.str());
    }
    UnicodeString WorkingFileName(const UnicodeString& name) override { return u"C:\\work\\" + name; }
    UnicodeString DataFileName(const UnicodeString& name) override { return u"C:\\data\\" + name; }
    void ProcessMessages() override {}
};

struct TestProgress : VARN_M::IProgress {
    std::vector<std::string> calls;
    int steps = 0;
    int cancelAtStep = -1;  // the step (of any kind) that finds Cancel pressed
    int max = 0;
    bool running = false;
    std::string cancelInPhase;  // the phase (as in calls) whose first step finds Cancel pressed
    void Step() {
        ++steps;
        // The phase prepared last is the current one, from its Prepare call on, whether or not
        // StartPhase has run.
        const bool inPhase = !cancelInPhase.empty() && !calls.empty() && calls.back() == cancelInPhase;
        // At least, not equal, because StepWithoutCancel counts but cannot throw: with
        // cancelAtStep = 3 and a third step of that kind, the cancel comes at the next checking
        // step, number 4.
        if ((cancelAtStep >= 0 && steps >= cancelAtStep) || inPhase) {
            // Both triggers are disarmed before the throw, whichever fired, so steps made
            // afterwards, as in an abort phase, run through.
            cancelAtStep = -1;  // Cancel is pressed once
            cancelInPhase.clear();
            throw kProgressUserCancel;
        }
    }
    // The Prepare calls append the phase names that cancelInPhase has to match exactly, and set
    // the maximum that GetMax reports.
    void PrepareDetection() override { calls.push_back("detection"), max = 20; }
    void PrepareConnection(int m) override { calls.push_back("connection"), max = m; }
    void PrepareFileRead(int m) override { calls.push_back("file"), max = m; }
    void PrepareTranslationRead() override { calls.push_back("translation"), max = 1000; }
    void PrepareLanguageRead(int m) override { calls.push_back("language"), max = m; }
    void PrepareSequencesRead() override { calls.push_back("sequences"), max = 1000; }
    void PrepareUploadSetup(int m) override { calls.push_back("setup"), max = m; }
    void PrepareDatabaseUpload(int m) override { calls.push_back("upload"), max = m; }
    void PrepareAbort() override { calls.push_back("abort"), max = 0; }
    void StartPhase() override { running = true; }
    void StopPhase() override { running = false; }
    void SetPositionNow(int) override {}
    void StepWithoutCancel() override { ++steps; }
    void StepAndCheckCancel() override { Step(); }
    void StepBelowThreeQuarters() override { Step(); }
    int GetMax() const override { return max; }
    int checks = 0;
    int cancelAtCheck = -1;  // the check (also one made while the line is waited for) that finds Cancel pressed
    void CheckCancel() override {
        ++checks;
        if (cancelAtCheck >= 0 && checks >= cancelAtCheck) {
            cancelAtCheck = -1;
            throw kProgressUserCancel;
        }
        // With cancelAtStep = 0 Cancel is down from the start. Nothing is disarmed here, so each
        // check throws until a Step uses the cancel up.
        if (cancelAtStep == 0) throw kProgressUserCancel;
    }
    void ShowPort(const UnicodeString& port, const UnicodeString& baud) override {
        ports.push_back(port.ToUtf8() + "@" + baud.ToUtf8());
    }
    std::vector<std::string> ports;
};

struct RecordingUi : ui::Driver {
    // Not owned: the vector must outlive the installed driver. TearDown puts the old driver back
    // while the fixture's boxes still exist.
    std::vector<std::string>* boxes;
    explicit RecordingUi(std::vector<std::string>* b) : boxes(b) {}
    const char* Name() const override { return "recording"; }
    int MessageBox(const ui::MessageBoxRequest& r) override {
        boxes->push_back(r.text.ToUtf8());
        return IDOK;
    }
    // No form waits for input: a modal form ends at once with its default result, and a file
    // dialog returns false.
    int ShowModal(ui::ModalForm& f) override { return f.DefaultResult(); }
    bool FileDialog(ui::FileDialogRequest&) override { return false; }
};

inline std::string ReadAll(const std::string& name) {
    std::ifstream in(name, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

inline void WriteAll(const std::string& name, const std::string& text) {
    std::ofstream out(name, std::ios::binary | std::ios::trunc);
    out << text;
}

inline int CountLines(const std::string& log, const std::string& line) {
    std::istringstream in(log);
    std::string l;
    int n = 0;
    // Only the line feed is removed, so a log line ending in CR LF does not match text without the
    // CR. Whole lines are compared: "A\nAB\nA" holds A twice.
    while (std::getline(in, l))
        if (l == line) ++n;
    return n;
}

// A payload as it comes out of a reply envelope: an XML parser reads every line end as a line
// feed.
inline std::string FromEnvelope(std::string text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\r') {
            out += text[i];
        } else {
            out += '\n';
            // Skips the line feed of a CR LF pair, which would otherwise give two line ends:
            // "a\r\nb\rc" becomes "a\nb\nc". The bound covers a carriage return that ends the
            // text.
            if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
        }
    }
    return out;
}

// A data set of about the given size, as the instrument keeps it (its root tells it from the
// instrument's other documents).
inline std::string DataSet(size_t bytes) {
    std::string s = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<KELDRIX_M version=\"1\">\r\n";
    int i = 0;
    // The size is tested before each record, so the last record and the closing tag go beyond it;
    // 0 gives a root without records. The same size always gives the same text, so a test can
    // rebuild what it expects.
    while (s.size() < bytes) {
        s += "  <MEASUREMENT id=\"" + std::to_string(i) + "\" value=\"0.4" + std::to_string(i % 10) +
             "\" unit=\"MOhm\">R_ISO &amp; loop</MEASUREMENT>\r\n";
        ++i;
    }
    return s + "</KELDRIX_M>";
}

class DriverTest : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("ZENTA_SERIAL_TIME_SCALE", "0.05", 1);
        auto s = std::make_unique<TestServices>();
        // Taken before the move, so a test can still change the services once they are installed.
        // Not to be used after TearDown has replaced them.
        services = s.get();
        services->settings.LoggingActive = false;
        // Ports count from zero here; the number has to agree with the name that Start maps.
        services->settings.UsedPort = 8;  // COM9
        oldServices = VARN_M::InstallServices(std::move(s));
        oldUi = ui::Install(std::make_unique<RecordingUi>(&boxes));
        WriteAll(tmp / "data.xml", DataSet(2000));
        WriteAll(tmp / "translation.xml",
                 "<sl:LANGUAGES><sl:MoFile Culture=\"de-DE\"><sl:TRANSLATIONS><sl:T Key=\"a\">Alpha</sl:T>"
                 "</sl:TRANSLATIONS></sl:MoFile></sl:LANGUAGES>");
        WriteAll(tmp / "sequences.xml", "<KELDRIX><SEQ n=\"1\"/></KELDRIX>");
        std::filesystem::create_directories(tmp / "up");
        std::filesystem::create_directories(tmp / "work");
        std::filesystem::create_directories(tmp / "data");
    }
    void TearDown() override {
        // The driver goes first, while its line and services still exist; then the simulator is
        // stopped, and only then are the services and the UI driver replaced.
        slot.reset();
        sim.reset();
        VARN_M::InstallServices(std::move(oldServices));
        ui::Install(std::move(oldUi));
        // The variable belongs to the process and would otherwise reach the tests that follow.
        unsetenv("ZENTA_SERIAL_TIME_SCALE");
    }
    // Starts the simulator as COM9 with the test's files and the extra arguments.
    void Start(const std::string& dialect, std::vector<std::string> extra = {}, const std::string& driver = "") {
        std::vector<std::string> args = {"--dialect", dialect, "--data", tmp / "data.xml", "--translation",
                                         tmp / "translation.xml", "--sequences", tmp / "sequences.xml",
                                         "--uploads", tmp / "up", "--log", tmp / "sim.log", "--baud", "2000000"};
        args.insert(args.end(), extra.begin(), extra.end());
        // Waits until the simulator has printed its device path, so the port is mapped before a
        // driver opens it. Reset sim before starting a second one: the old object's destructor
        // unsets the port mapping.
        sim = std::make_unique<SimProcess>("COM9", args, driver);
    }
    std::string SimLog() { return ReadAll(tmp / "sim.log"); }
    // The simulator may still be busy with lines it received: wait for them to appear.
    int WaitForLines(const std::string& line, int count) {
        // Polls up to 100 times, 50 ms apart, so about 5 s. Running out of time is no failure
        // here: the count reached is returned, and the caller has to compare it.
        for (int i = 0; i < 100 && CountLines(SimLog(), line) < count; ++i) usleep(50000);
        return CountLines(SimLog(), line);
    }

    TempFolder tmp;
    TestServices* services = nullptr;
    std::unique_ptr<VARN_M::IDriverServices> oldServices;
    std::unique_ptr<ui::Driver> oldUi;
    std::vector<std::string> boxes;
    std::unique_ptr<SimProcess> sim;
    TestProgress progress;
    std::unique_ptr<VARN_M::CDriver> slot;
};

}  // namespace testing_support
