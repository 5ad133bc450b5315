// The exports end to end: zenta-host with a host database of its own and the instrument
// simulator on a pseudo-terminal, which keeps every upload in a folder.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "importe2e/HostRun.h"

namespace exporte2e {

using importe2e::HostResult;

inline std::string Sample(const std::string& name) {
    return importe2e::ReadAll(std::string(ZENTA_SOURCE_DIR) + "/data/samples/" + name);
}

class ExportRun : public importe2e::InstrumentImport {
protected:
    void SetUp() override {
        InstrumentImport::SetUp();
        std::filesystem::create_directories(tmp / "uploads");
    }
    // The host database filled from the small sample.
    void ImportSample() {
        importe2e::WriteAll(tmp / "small.xml", Sample("dataset-small.xml"));
        HostResult r = Import(FromFile("small.xml") + ", " + CompatibleModel() + ", " + ChooseAll() + ", " + Messages());
        ASSERT_EQ(r.status, 0) << r.out;
    }
    // "Missing parameter" switched on in the settings: gaps are filled from the defaults.
    void FillFromDefaults() {
        HostResult r = Import(R"({"form": "TDLG_Settings", "do": [{"choose": "PageControl1", "value": "TabSheet3"},
                                  {"check": "fCB_StandardParameter"}, {"press": "fcxBtn_OK"}]})",
                              "click 205");
        ASSERT_EQ(r.status, 0) << r.out;
    }
    void StartSim(std::vector<std::string> extra = {}) {
        extra.insert(extra.end(), {"--uploads", tmp / "uploads"});
        StartInstrument("xml", Sample("dataset-small.xml"), extra);
    }
    HostResult Export(const std::string& steps, int command = 207) {
        return Import(steps, "click " + std::to_string(command));
    }
    // A statement on the host database file, as another program of the host would change it.
    void HostSql(const std::string& sql) {
        sqlite3* h = nullptr;
        ASSERT_EQ(sqlite3_open(db.c_str(), &h), SQLITE_OK);
        char* error = nullptr;
        int rc = sqlite3_exec(h, sql.c_str(), nullptr, nullptr, &error);
        std::string message = error ? error : "";
        sqlite3_free(error);
        sqlite3_close(h);
        ASSERT_EQ(rc, SQLITE_OK) << sql << ": " << message;
    }
    // The export's stored container in the working folder (below the product's user data in the
    // test's folder); empty when there is none.
    std::string WorkingExportFile() {
        for (const auto& entry : std::filesystem::recursive_directory_iterator(std::string(tmp / "")))
            if (entry.path().filename() == "KELDRIX_ZENTA_Temp_Export.zrq") return entry.path();
        return std::string();
    }
    std::string Uploaded(const std::string& name) { return importe2e::ReadAll(tmp / ("uploads/" + name)); }

    // xmllint's complaints about the file; empty when it is well-formed.
    std::string XmlLint(const std::string& file) {
        testing_support::CommandResult r = testing_support::RunCommand("xmllint --noout '" + file + "' 2>&1");
        return r.status == 0 ? r.out : "status " + std::to_string(r.status) + ": " + r.out;
    }

    // The question pages of the export, answered with the button.
    static std::string Confirm(const std::string& button = "fcxBtn_OK") {
        return R"({"form": "TDLG_ImportInfo", "do": [{"press": ")" + button + "\"}]}";
    }
    static std::string Finish() { return Confirm("fcxBtn_Finish"); }
    // The tree-choice question answered with the item's number.
    static std::string Trees(int item) {
        return R"({"form": "TDLG_ChoiseForExport", "do": [{"choose": "fRG_ChoisForExport", "value": ")" +
               std::to_string(item) + R"("}, {"press": "fB_Ok"}]})";
    }
    // From the first page to the upload of the small sample: both trees, gaps from the defaults.
    static std::string UpToTheUpload() {
        return Confirm() + ", " + Confirm() + ", " + Trees(2) + ", " + importe2e::HostImport::Box("Historie", "No") + ", " +
               DefaultsPage();
    }
    // The export defaults page of the settings, confirmed.
    static std::string DefaultsPage() { return R"({"form": "TDLG_Settings", "do": [{"press": "fcxBtn_OK"}]})"; }
};

}  // namespace exporte2e
