// A generated data set of many installations written twice by one writer per pass, the host
// database then dumped table by table: the dump must stay the one recorded, so a faster writer
// still stores the same rows with the same numbers in the same order.
#include <cstdio>
#include <string>
#include <vector>

#include "ImportFixture.h"
#include "bench/DataSetGenerator.h"
#include "host/HostSchema.h"
#include "xml/VARN_M_Xml_Import.h"

namespace {

using namespace import_test;
using namespace VARN_M;

const auto* gEnvironment = ::testing::AddGlobalTestEnvironment(new hostdb_test::HostEnvironment);

// Every row of every table in key order, each cell with its kind.
std::string Dump() {
    std::string out;
    char number[40];
    for (int i = 0; i < host::schema::kClassCount; ++i) {
        const host::schema::Class& c = host::schema::Classes()[i];
        if (!c.table) continue;
        host::db::Statement s("SELECT * FROM " + host::db::Quote(c.table) + " ORDER BY " + host::db::Quote(c.key));
        out += std::string("# ") + c.table + "\n";
        while (s.Step()) {
            for (int f = 0; f < s.ColumnCount(); ++f) {
                host::db::Cell v = s.Column(f);
                switch (v.type) {
                    case host::db::Cell::Null: out += "N"; break;
                    case host::db::Cell::Integer: out += "I" + std::to_string(v.i); break;
                    case host::db::Cell::Real:
                        std::snprintf(number, sizeof number, "R%.17g", v.d);
                        out += number;
                        break;
                    case host::db::Cell::Text: out += "T" + std::to_string(v.s.size()) + ":" + v.s; break;
                }
                out += '|';
            }
            out += '\n';
        }
    }
    return out;
}

uint64_t Fnv1a(const std::string& text) {
    uint64_t h = 14695981039346656037ull;
    for (unsigned char ch : text) h = (h ^ ch) * 1099511628211ull;
    return h;
}

// The filter of every installation under a customer, in list order.
std::vector<CFilterObject> InstallationsOf(const CCompleteXMLObject& data) {
    std::vector<CFilterObject> out;
    for (const CStr_DBBase* e : data.Database.ObjectList) {
        if (!e || e->GetTypeId() != kBuilding || !e->GetParent()) continue;
        CFilterObject filter;
        filter.Installation.id = e->id, filter.Installation.txt = e->txt;
        filter.Customer.id = e->GetParent()->id, filter.Customer.txt = e->GetParent()->txt;
        out.push_back(filter);
    }
    return out;
}

int ImportEveryInstallation(CCompleteXMLObject& data) {
    int written = 0;
    CDBImport writer;
    for (const CFilterObject& filter : InstallationsOf(data))
        written += writer.Import(data.Database, filter, data.TestDevice) ? 1 : 0;
    return written;
}

std::string TableOf(int cls) { return host::db::Quote(host::schema::ClassOf(cls)->table); }

// Facility trees numbered 1 to `taken` in the host, made outside the import.
void InsertTrees(int taken) {
    const std::string tree = TableOf(246), key = host::db::Quote(host::schema::ClassOf(246)->key);
    host::db::Begin();
    for (int n = 1; n <= taken; ++n) {
        host::db::Statement s("INSERT INTO " + tree + " (" + key + ", F_NO) VALUES (?, ?)");
        s.BindInt(1, 900000 + n).BindText(2, std::to_string(n));
        s.Step();
    }
    host::db::CommitTransaction();
}

TEST_F(Import, GeneratedSetTwiceStoresTheRecordedRows) {
    const std::string text = dataset::Generator(7).Make(1200);
    int installations = 0;
    {
        CCompleteXMLObject data;
        CXml_Import reader;
        ASSERT_EQ(reader.ImportText(data, text, false), 0);
        for (CStr_DBBase* e : data.Database.ObjectList) installations += e && e->GetTypeId() == kBuilding;
        ASSERT_GT(installations, 5);
        EXPECT_EQ(ImportEveryInstallation(data), installations);
    }
    // The second pass finds every facility and starts a new test on it.
    ui->newTestAnswer = 0;
    {
        CCompleteXMLObject data;
        CXml_Import reader;
        ASSERT_EQ(reader.ImportText(data, text, false), 0);
        EXPECT_EQ(ImportEveryInstallation(data), installations);
    }
    EXPECT_EQ(Count("SELECT COUNT(*) FROM " + TableOf(244)), installations);
    // Tree and report numbers are searched past those of the other facilities: never one twice.
    for (int cls : {246, 255}) {
        EXPECT_EQ(Count("SELECT COUNT(DISTINCT F_NO) FROM " + TableOf(cls)),
                  Count("SELECT COUNT(*) FROM " + TableOf(cls)))
            << cls;
    }
    EXPECT_EQ(Count("SELECT COUNT(*) FROM " + TableOf(255)), 2 * installations);
    std::string dump = Dump();
    EXPECT_EQ(Fnv1a(dump), 0x90d4f8ae1586f244ull) << "dump of " << dump.size() << " bytes";
}

// Trees numbered 1 to `taken` exist already: the search of the first facility's tree number
// (its first try is 2) gives up after its 10 000 tries, or finds the number on its last one.
class TreeNumbers : public Import, public ::testing::WithParamInterface<std::pair<int, const char*>> {};

TEST_P(TreeNumbers, SearchEndsAtItsBound) {
    const int taken = GetParam().first;
    const std::string tree = TableOf(246), key = host::db::Quote(host::schema::ClassOf(246)->key);
    InsertTrees(taken);
    CCompleteXMLObject data;
    CXml_Import reader;
    ASSERT_EQ(reader.ImportText(data, dataset::Generator(3).Make(20), false), 0);
    std::vector<CFilterObject> installations = InstallationsOf(data);
    ASSERT_FALSE(installations.empty());
    const CFilterObject& filter = installations.front();
    CDBImport writer;
    bool written = writer.Import(data.Database, filter, data.TestDevice);
    std::string expected = GetParam().second;
    if (expected.empty()) {
        EXPECT_FALSE(written);
        EXPECT_TRUE(ui->Shown(IDBImportServices::Error, "[300010158]"));
        EXPECT_EQ(Count("SELECT COUNT(*) FROM " + TableOf(244)), 0) << "rolled back";
    } else {
        EXPECT_TRUE(written);
        EXPECT_EQ(TextOf("SELECT F_NO FROM " + tree + " ORDER BY " + key + " DESC LIMIT 1"), expected);
        // The counter is left one below the last number tried, as the search one by one leaves it.
        EXPECT_EQ(TextOf("SELECT F_FACILITY_TREE_NO_GEN FROM " + TableOf(244)), std::to_string(taken - 1));
    }
}

// The same bound for the second installation of a pass, whose search passes the numbers the
// first one found taken without asking the host again: with trees 1 to `taken` in the host and
// the first installation's tree after them, the second one's search takes a try for each.
TEST_F(Import, TheNextInstallationsSearchCountsTheNumbersFoundTakenBeforeIt) {
    const std::string tree = TableOf(246), key = host::db::Quote(host::schema::ClassOf(246)->key);
    for (int taken : {9999, 10000}) {
        host::db::Open(":memory:");
        ui->boxes.clear();
        InsertTrees(taken);
        CCompleteXMLObject data;
        CXml_Import reader;
        ASSERT_EQ(reader.ImportText(data, dataset::Generator(3).Make(300), false), 0);
        std::vector<CFilterObject> filters = InstallationsOf(data);
        ASSERT_GE(filters.size(), 2u);
        CDBImport writer;
        ASSERT_TRUE(writer.Import(data.Database, filters[0], data.TestDevice)) << taken;
        EXPECT_EQ(TextOf("SELECT F_NO FROM " + tree + " ORDER BY " + key + " DESC LIMIT 1"),
                  std::to_string(taken + 1));
        bool second = writer.Import(data.Database, filters[1], data.TestDevice);
        if (taken + 1 <= 10000) {
            EXPECT_TRUE(second) << taken;
            EXPECT_EQ(TextOf("SELECT F_NO FROM " + tree + " ORDER BY " + key + " DESC LIMIT 1"),
                      std::to_string(taken + 2));
            EXPECT_EQ(TextOf("SELECT F_FACILITY_TREE_NO_GEN FROM " + TableOf(244) + " ORDER BY " +
                             host::db::Quote(host::schema::ClassOf(244)->key) + " DESC LIMIT 1"),
                      std::to_string(taken));
        } else {
            EXPECT_FALSE(second) << taken;
            EXPECT_TRUE(ui->Shown(IDBImportServices::Error, "[300010158]"));
            EXPECT_EQ(Count("SELECT COUNT(*) FROM " + TableOf(244)), 1) << "the second rolled back";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Bound, TreeNumbers,
                         ::testing::Values(std::make_pair(10000, "10001"), std::make_pair(10001, ""),
                                           std::make_pair(3, "4")));

}  // namespace
