// The generator refuses a table-definition source that contradicts itself.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "support/TempFolder.h"

namespace {

// status is what pclose answers, so 0 means a normal exit with code 0; -1 also stands for a
// generator that could not be started. output holds both standard output and error output.
struct GenRun {
    int status;
    std::string output;
};

// Writes the source to a file and runs the generator on it, with the same folder for both output
// arguments, so that tests find the header and the schema file side by side. "2>&1" is needed
// because popen reads standard output only, and refusals must be found in output wherever they are
// printed.
GenRun Generate(const testing_support::TempFolder& folder, const std::string& source) {
    std::string def = folder / "tables.def";
    // The temporary stream closes here, so the generator reads a complete file.
    std::ofstream(def) << source;
    std::string cmd = std::string(ZENTA_TABLEDEF_GEN) + " " + def + " " + folder.path() + " " + folder.path() + " 2>&1";
    GenRun run{0, {}};
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return {-1, "cannot run the generator"};
    char buf[512];
    while (fgets(buf, sizeof buf, p)) run.output += buf;
    // Called after the output has been read to its end: pclose waits for the process, and a
    // generator blocked on a full pipe would not finish.
    run.status = pclose(p);
    return run;
}

// A file that cannot be opened gives an empty string, so a missing output shows up as a failed
// search in the test.
std::string Contents(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// A source with every class number: the few given, the rest without a class.
std::string Source(const std::string& classes, std::initializer_list<int> given) {
    // given must list exactly the numbers of the class lines in classes. With {1, 2} the loop adds
    // "none 0", then "none 3" to "none 584". A number left out of given would appear twice, and
    // one listed without a class line would be missing.
    std::string s = classes;
    for (int i = 0; i < 585; ++i) {
        bool taken = false;
        for (int g : given) taken |= g == i;
        if (!taken) s += "none " + std::to_string(i) + "\n";
    }
    return s;
}

// Ends with a line break so that class lines can be appended directly. Tables built on it start
// with K_ID at 0 and F_NO at 1.
const char* kBase =
    "base AwAPart : record\n"
    "  field 0 K_ID id get\n"
    "  field 1 F_NO text get set\n";

TEST(Generator, AcceptsAConsistentSource) {
    testing_support::TempFolder folder;
    GenRun run = Generate(folder, Source(std::string(kBase) + "class 1 AwCA : AwAPart\nclass 2 AwCB : AwAPart\n"
                                                          "  field 2 F_EXTRA int\n",
                                      {1, 2}));
    EXPECT_EQ(run.status, 0) << run.output;
    // The SQL stands inside a C++ string literal of the generated file, so its quotes are searched
    // for with their backslashes. Class AwCB gives the table name B.
    EXPECT_NE(Contents(folder / "HostSchema_Tables.cpp").find("CREATE TABLE IF NOT EXISTS \\\"B\\\" (\\\"K_ID\\\" INTEGER PRIMARY KEY"), std::string::npos);
}

// One name constant per field that a table of the source holds: base fields once, runs
// expanded, no constant for the fillers of free numbers nor for a base no table is built on.
TEST(Generator, NamesOnlyTheFieldsTheTablesHold) {
    testing_support::TempFolder folder;
    // AwCA holds fields 0 and 1 of the base and the run at 3 to 5, which leaves 2 free; AwCB holds
    // 0, 1 and 4, which leaves 2 and 3 free. F_NOWHERE belongs to a base without tables.
    GenRun run = Generate(folder, Source(std::string(kBase) +
                                             "base AwAUnused : record\n  field 0 K_ID id\n  field 1 F_NOWHERE int\n"
                                             "class 1 AwCA : AwAPart\n  field 3 F_RUN_0 int get run 3\n"
                                             "class 2 AwCB : AwAPart\n  field 4 F_EXTRA date\n",
                                         {1, 2}));
    ASSERT_EQ(run.status, 0) << run.output;
    std::string h = Contents(folder / "ZVRO_Tables.h");
    size_t begin = h.find("namespace FieldName {"), end = h.find("}  // namespace FieldName");
    ASSERT_NE(begin, std::string::npos);
    ASSERT_NE(end, std::string::npos);
    std::string names;
    std::stringstream list(h.substr(begin, end - begin));
    for (std::string line; std::getline(list, line);) {
        size_t at = line.find("inline constexpr char ");
        if (at == std::string::npos) continue;
        // "inline constexpr char " is 22 characters long, so the rest starts with the name, which
        // ends at the bracket.
        std::string rest = line.substr(at + 22);
        names += rest.substr(0, rest.find('[')) + " ";
    }
    // The expected list also fixes the order, sorted by name, and shows that K_ID and F_NO appear
    // once though two tables hold them.
    EXPECT_EQ(names, "F_EXTRA F_NO F_RUN_0 F_RUN_1 F_RUN_2 K_ID ");
    EXPECT_NE(h.find("F_RUN_1[] = \"F_RUN_1\""), std::string::npos) << "each constant holds its own name";
}

TEST(Generator, RefusesABaseFieldNumberedDifferentlyInATable) {
    testing_support::TempFolder folder;
    // The base puts F_NO at 1 and class 2 puts it at 3. Code that works through the base uses one
    // number for its tables, so the source is refused, and the message must name both the field
    // and the base.
    GenRun run = Generate(folder, Source(std::string(kBase) + "class 1 AwCA : AwAPart\nclass 2 AwCB : AwAPart\n"
                                                          "  field 3 F_NO text\n",
                                      {1, 2}));
    EXPECT_NE(run.status, 0);
    EXPECT_NE(run.output.find("F_NO"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("base"), std::string::npos) << run.output;
}

TEST(Generator, RefusesContradictions) {
    // The message part is what tells the cases apart: a refusal for another reason would also end
    // with a status other than 0. The case of the missing number does without Source, so the
    // numbers other than 1 are absent. In the reference case an id alone cannot tell which table
    // of the base it belongs to.
    struct Case {
        const char* what;
        std::string source;
        const char* message;
    } cases[] = {
        {"two fields at one number", Source("class 1 AwCA : record\n  field 0 K_ID id\n  field 0 F_X int\n", {1}),
         "is both"},
        {"a missing class number", "class 1 AwCA : record\n  field 0 K_ID id\n", "missing"},
        {"a number given twice", Source("class 1 AwCA : record\n  field 0 K_ID id\nclass 1 AwCB : record\n", {1}),
         "twice"},
        {"an unknown kind", Source("class 1 AwCA : record\n  field 0 K_ID number\n", {1}), "kind"},
        {"a reference to a base without class column",
         Source(std::string(kBase) + "class 1 AwCA : AwAPart\n  field 2 K_P_ID id\n  ref 0 P AwAPart column K_P_ID get\n", {1}),
         "class column"},
        {"a finder of an unknown field", Source("class 1 AwCA : record\n  field 0 K_ID id\n  finder FindByX F_X\n", {1}),
         "unknown field"},
        {"a table without its key", Source("class 1 AwCA : record\n  field 0 F_X int\n", {1}), "key"},
        {"a row without its key", Source("class 1 AwCA : record\n  field 0 K_ID id\n  field 1 F_X int\n  row F_X=1\n", {1}),
         "key"},
        {"a row with a word for a number",
         Source("class 1 AwCA : record\n  field 0 K_ID id\n  row K_ID=one\n", {1}), "not a number"},
    };
    for (const Case& c : cases) {
        testing_support::TempFolder folder;
        GenRun run = Generate(folder, c.source);
        EXPECT_NE(run.status, 0) << c.what;
        EXPECT_NE(run.output.find(c.message), std::string::npos) << c.what << ": " << run.output;
    }
}

}  // namespace
