// The data-set import end to end: zenta-host as its own program, with the add-in it loads, a
// host database file in a fresh folder and the dialogs answered by a script. What the import
// wrote is read back with SQL straight from the database file.
#pragma once

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "instrument/PtyLine.h"
#include "support/RunCommand.h"
#include "support/TempFolder.h"

namespace importe2e {

using HostResult = testing_support::CommandResult;

inline std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

inline void WriteAll(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

// Text with every occurrence of `from` replaced.
inline std::string Replaced(std::string text, const std::string& from, const std::string& to) {
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

// How often the part stands in the text.
inline size_t Occurrences(const std::string& text, const std::string& part) {
    size_t n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size()))
        ++n;
    return n;
}

// Read-only SQL on the host database file.
class Sql {
public:
    explicit Sql(const std::string& file) {
        if (sqlite3_open_v2(file.c_str(), &db_, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
            ADD_FAILURE() << "cannot open " << file;
            sqlite3_close(db_);
            db_ = nullptr;
        }
    }
    ~Sql() { sqlite3_close(db_); }
    Sql(const Sql&) = delete;
    Sql& operator=(const Sql&) = delete;

    // The first column of every row, as text ("<null>" for NULL).
    std::vector<std::string> Column(const std::string& sql) const {
        std::vector<std::string> out;
        sqlite3_stmt* s = nullptr;
        if (!db_ || sqlite3_prepare_v2(db_, sql.c_str(), -1, &s, nullptr) != SQLITE_OK) {
            ADD_FAILURE() << "SQL: " << sql << ": " << (db_ ? sqlite3_errmsg(db_) : "no database");
            return out;
        }
        while (sqlite3_step(s) == SQLITE_ROW) {
            const unsigned char* t = sqlite3_column_text(s, 0);
            out.push_back(t ? reinterpret_cast<const char*>(t) : "<null>");
        }
        sqlite3_finalize(s);
        return out;
    }
    std::string Text(const std::string& sql) const {
        std::vector<std::string> c = Column(sql);
        return c.empty() ? "<no row>" : c.front();
    }
    long Count(const std::string& sql) const {
        std::vector<std::string> c = Column(sql);
        return c.empty() ? -1 : std::atol(c.front().c_str());
    }
    long Rows(const std::string& table) const { return Count("SELECT COUNT(*) FROM \"" + table + "\""); }
    // Every row of every table, each as its quoted values joined by "|", in order.
    std::map<std::string, std::vector<std::string>> AllRowTexts() const {
        std::map<std::string, std::vector<std::string>> out;
        for (const std::string& t :
             Column("SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name")) {
            std::string row;
            for (const std::string& c : Column("SELECT name FROM pragma_table_info('" + t + "')"))
                row += (row.empty() ? "" : " || '|' || ") + std::string("quote(\"") + c + "\")";
            out[t] = Column("SELECT " + row + " FROM \"" + t + "\" ORDER BY 1");
        }
        return out;
    }
    // Row count of every table.
    std::map<std::string, long> AllRows() const {
        std::map<std::string, long> out;
        for (const std::string& t : Column("SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name"))
            out[t] = Rows(t);
        return out;
    }

private:
    sqlite3* db_ = nullptr;
};

// Tables whose rows differ between the two states, with both counts.
inline std::string RowChanges(const std::map<std::string, long>& before, const std::map<std::string, long>& after) {
    std::ostringstream out;
    for (const auto& [table, rows] : after) {
        auto it = before.find(table);
        long was = it == before.end() ? 0 : it->second;
        if (was != rows) out << table << ": " << was << " -> " << rows << "\n";
    }
    return out.str();
}

// The rows that one state holds and the other does not, table by table.
inline std::string RowDifferences(const std::map<std::string, std::vector<std::string>>& expected,
                                  const std::map<std::string, std::vector<std::string>>& actual) {
    std::ostringstream out;
    auto missing = [&](const auto& from, const auto& in, const char* sign) {
        for (const auto& [table, rows] : from) {
            auto it = in.find(table);
            for (const std::string& row : rows)
                if (it == in.end() ||
                    std::find(it->second.begin(), it->second.end(), row) == it->second.end())
                    out << sign << " " << table << ": " << row << "\n";
        }
    };
    missing(expected, actual, "-");
    missing(actual, expected, "+");
    return out.str();
}

// One product installation on this machine: the host's database file, the add-in's settings and
// working files, drive C: and the port map all in one fresh folder.
class HostImport : public ::testing::Test {
protected:
    void SetUp() override {
        Env("XDG_DATA_HOME", tmp / "data");
        Env("XDG_CONFIG_HOME", tmp / "config");
        Env("XDG_PUBLICSHARE_DIR", tmp / "public");
        Env("ZENTA_SERIAL_MAP", tmp / "serial-ports");
        Env("ZENTA_SERIAL_SCAN", "0");
        // The product keeps its user data in the common documents when its folder is there.
        std::string root = std::filesystem::path(ZENTA_HOST_PATH).parent_path().parent_path().filename();
        std::filesystem::create_directories(tmp / ("public/KALVOR/" + root));
        db = tmp / "host.sqlite";
        // A fresh database with the host's starting rows: the state that "nothing written" means.
        HostResult created = Host("db");
        ASSERT_EQ(created.status, 0) << created.out;
        empty = Sql(db).AllRows();
    }
    void TearDown() override {
        for (const auto& [name, value] : saved_) {
            if (value.second)
                setenv(name.c_str(), value.first.c_str(), 1);
            else
                unsetenv(name.c_str());
        }
    }
    void Env(const std::string& name, const std::string& value) {
        if (!saved_.count(name)) {
            const char* old = std::getenv(name.c_str());
            saved_[name] = {old ? old : "", old != nullptr};
        }
        setenv(name.c_str(), value.c_str(), 1);
    }

    // zenta-host with the test's database and the given arguments; its output and exit status.
    HostResult Host(const std::string& args) { return testing_support::RunCommand(HostCommand(args)); }
    std::string HostCommand(const std::string& args) const {
        return launcher + ZENTA_HOST_PATH + " --db " + db + extraOptions + " " + args;
    }

    // The import message (or another command of zenta-host) with its dialogs answered by the
    // steps (JSON objects separated by commas); the first-use page of a fresh installation is
    // answered before them.
    HostResult Import(const std::string& steps, const std::string& command = "message Import") {
        return Host(ScriptArgs(steps) + " " + command);
    }
    // The same with its output lines stamped with the time they came.
    testing_support::TimedCommandResult ImportTimed(const std::string& steps, const std::string& command = "message Import") {
        return testing_support::RunCommandTimed(HostCommand(ScriptArgs(steps) + " " + command));
    }
    // The option that answers the dialogs by the steps.
    std::string ScriptArgs(const std::string& steps) {
        std::string all = steps;
        if (!firstUseDone_) {
            all = R"({"form": "TDLG_FirstUseInfo", "do": [{"check": "fCB_DontShowAgain"}, {"press": "fBtn_Ok"}]})" +
                  (steps.empty() ? "" : ", " + steps);
            firstUseDone_ = true;
        }
        std::string script = tmp / ("script" + std::to_string(++scripts_) + ".json");
        WriteAll(script, "{\"steps\": [" + all + "]}");
        return "--ui script:" + script;
    }

    // The source page answered with "read a file" and the open dialog with this file of drive C:.
    static std::string FromFile(const std::string& name) {
        return R"({"form": "TDLG_Choice", "do": [{"check": "fcxRB_File2DB"}, {"press": "fcxBtn_OK"}]},
                  {"fileDialog": "open", "file": "C:\\)" + name + "\"}";
    }
    // The source page answered with "read from the instrument".
    static std::string FromInstrument() {
        return R"({"form": "TDLG_Choice", "do": [{"check": "fcxRB_Tester2DB1"}, {"press": "fcxBtn_OK"}]})";
    }
    // The question that a compatible model (the data sets' T863P) asks.
    static std::string CompatibleModel(const std::string& answer = "Yes") {
        return R"({"messageBox": "kompatibles Modell", "press": ")" + answer + "\"}";
    }
    static std::string ChooseAll() {
        return R"({"form": "TDLG_Filter", "do": [{"press": "fcxB_SelectAll"}, {"press": "fcxBtn_OK"}]})";
    }
    static std::string Messages() { return R"({"form": "TDLG_Info", "do": [{"press": "fB_Ok"}]})"; }
    static std::string NewTest() { return R"({"form": "TDLG_Msg", "do": [{"press": "fB_NewTest"}]})"; }
    static std::string Extension() { return R"({"form": "TDLG_Msg", "do": [{"press": "fB_OldTest"}]})"; }
    static std::string Box(const std::string& part, const std::string& press = "OK") {
        return R"({"messageBox": ")" + part + R"(", "press": ")" + press + "\"}";
    }

    // What the import wrote beyond the fresh database.
    std::string Written() const { return RowChanges(empty, Sql(db).AllRows()); }

    testing_support::TempFolder tmp;
    std::string db;
    std::string extraOptions;
    // Put before the program: a shell command that runs it under other limits, for one.
    std::string launcher;
    std::map<std::string, long> empty;

private:
    std::map<std::string, std::pair<std::string, bool>> saved_;
    bool firstUseDone_ = false;
    int scripts_ = 0;
};

// The same with the instrument simulator on a pseudo-terminal as COM9, its translation file the
// fixture's own.
class InstrumentImport : public HostImport {
protected:
    void SetUp() override {
        HostImport::SetUp();
        Env("ZENTA_SERIAL_TIME_SCALE", "0.05");
        WriteAll(tmp / "translation.xml",
                 "<sl:LANGUAGES><sl:MoFile Culture=\"de-DE\"><sl:TRANSLATIONS><sl:T Key=\"TR_SOCKET\">Steckdose</sl:T>"
                 "</sl:TRANSLATIONS></sl:MoFile></sl:LANGUAGES>");
    }
    void StartInstrument(const std::string& dialect, const std::string& data, std::vector<std::string> extra = {}) {
        WriteAll(tmp / "instrument.xml", data);
        std::vector<std::string> args = {"--dialect", dialect, "--data", tmp / "instrument.xml", "--translation",
                                         tmp / "translation.xml", "--log", tmp / "sim.log", "--baud", "2000000"};
        args.insert(args.end(), extra.begin(), extra.end());
        sim = std::make_unique<testing_support::SimProcess>("COM9", args);
    }
    std::unique_ptr<testing_support::SimProcess> sim;
};

}  // namespace importe2e
