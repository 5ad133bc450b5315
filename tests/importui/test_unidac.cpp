/*
 * Checks the database components against a working copy of the template: names without regard to
 * case, typed values, errors, read-only files and rollback. SetUp copies the file, connects and
 * ties the query to the connection, so each test begins with the template's content and may change
 * it. Statements without parameters go through Send; those with parameters fill the query
 * themselves, and results are read from the same query.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/unidac/Uni.h"
#include "platform/win/DriveMap.h"
#include "platform/win/Kernel32.h"
#include "support/TempFolder.h"

namespace {

// A working copy of the template the build made beside the add-in library.
class GridDatabase : public ::testing::Test {
protected:
    void SetUp() override {
        // Each test writes to its own copy, so the template and the other tests stay unaffected.
        std::string copy = folder_ / "database.db";
        std::filesystem::copy_file(ZENTA_TEMPLATE_DB, copy);
        connection_.Database = UnicodeString(drivemap::ToWindows(copy).c_str());
        connection_.Connect();
        query_.Connection = &connection_;
        query_.SetName(u"UniQuery");
    }
    void Send(const UnicodeString& sql) {
        // Add appends a line, so without Clear the new statement would be joined to the previous
        // one.
        query_.SQL()->Clear();
        query_.SQL()->Add(sql);
        query_.ExecSQL();
    }
    // Members are destroyed in reverse order: first the query, then the connection it points to,
    // and the folder with the file last.
    testing_support::TempFolder folder_;
    TUniConnection connection_;
    TUniQuery query_;
};

}  // namespace

TEST_F(GridDatabase, TheTemplateHoldsOnlyTheRatedCurrents) {
    Send(u"SELECT COUNT(*) AS n FROM tblRCDNominalcurrent");
    // The column is named n and asked for as N, which must find it.
    EXPECT_EQ(query_.FieldByName(u"N")->AsInteger(), 12);
    for (const char16_t* table : {u"tblRecordTable", u"tblCharakteristic", u"tblRCD_Kind", u"tblRCD_Type", u"tblResults"}) {
        Send(UnicodeString(u"SELECT COUNT(*) AS n FROM ") + table);
        EXPECT_EQ(query_.FieldByName(u"n")->AsInteger(), 0) << UnicodeString(table).ToUtf8();
    }
}

TEST_F(GridDatabase, ParametersAreFoundWithoutRegardToCaseAndValuesReadBackTyped) {
    for (int i = 1; i <= 3; ++i) {
        query_.SQL()->Clear();
        query_.SQL()->Add(u"INSERT INTO tblResults (k_id, colDoImport, colNumber, colUnit) VALUES (:pk_id, :pcolDoImport, :pcolNumber, :pcolUnit)");
        query_.ParamByName(u"pk_id")->SetAsInteger(i);
        query_.ParamByName(u"pColDoImport")->SetAsBoolean(true);
        // The number is stored from a text, while the UPDATE below looks for the integer 2. Both
        // must meet in the same row.
        query_.ParamByName(u"pcolNumber")->SetAsString(UnicodeString(std::to_string(i).c_str()));
        // A text that would end the statement if it were spliced into it.
        query_.ParamByName(u"PCOLUNIT")->SetAsString(u"'); DROP TABLE tblResults; --");
        query_.ExecSQL();
    }
    query_.SQL()->Clear();
    query_.SQL()->Add(u"UPDATE tblResults SET colDoImport = :pcolDoImport WHERE colNumber = :pcolNumber");
    query_.ParamByName(u"pColDoImport")->SetAsBoolean(false);
    query_.ParamByName(u"pcolNumber")->SetAsInteger(2);
    query_.ExecSQL();

    Send(u"SELECT k_id, colDoImport, colUnit FROM tblResults WHERE colDoImport = 1");
    // Three rows were inserted and the UPDATE switched off number 2, so keys 1 and 3 remain.
    ASSERT_EQ(query_.RecordCount(), 2);
    std::vector<int64_t> keys;
    for (query_.First(); !query_.Eof(); query_.Next()) {
        EXPECT_TRUE(query_.FieldByName(u"colDoImport")->AsBoolean());
        // Upper case makes the check independent of how the text of a true value is written.
        EXPECT_EQ(query_.FieldByName(u"ColDoImport")->AsString().UpperCase(), UnicodeString(u"TRUE"));
        EXPECT_EQ(query_.FieldByName(u"colUnit")->AsString(), UnicodeString(u"'); DROP TABLE tblResults; --"));
        keys.push_back(query_.FieldByName(u"K_ID")->AsInteger());
    }
    EXPECT_EQ(keys, (std::vector<int64_t>{1, 3}));
}

TEST_F(GridDatabase, ErrorsAreExceptionsWithTheirReason) {
    struct Case {
        const char16_t* sql;
        const char* reason;
    };
    // The first statement names a missing table, the second leaves its parameter without a value.
    // The reason has to contain the parameter's name.
    const Case cases[] = {
        {u"SELECT * FROM tblNothing", "no such table"},
        {u"SELECT * FROM tblResults WHERE k_id = :unset", "unset"},
    };
    for (const Case& c : cases) {
        try {
            Send(c.sql);
            // Reached only if Send did not throw.
            ADD_FAILURE() << "no error for " << UnicodeString(c.sql).ToUtf8();
        } catch (const EUniError& e) {
            EXPECT_NE(e.Message.ToUtf8().find(c.reason), std::string::npos) << e.Message.ToUtf8();
        }
    }
    Send(u"SELECT k_id FROM tblResults");
    // colDate is not among the selected columns, and asking for it must throw rather than return
    // null.
    EXPECT_THROW(query_.FieldByName(u"colDate"), EUniError);
}

// A database file with the read-only attribute can be read but not written, also by root.
TEST_F(GridDatabase, AReadOnlyFileIsOpenedForReading) {
    // The attribute is set while the file is closed, so that the next Connect meets it.
    connection_.Disconnect();
    ASSERT_TRUE(SetFileAttributesW(connection_.Database.c_str(), FILE_ATTRIBUTE_READONLY));
    connection_.Connect();
    Send(u"SELECT k_id FROM tblResults");
    try {
        Send(u"DELETE FROM tblResults");
        ADD_FAILURE() << "a read-only database was written";
    } catch (const EUniError& e) {
        EXPECT_NE(e.Message.ToUtf8().find("readonly"), std::string::npos) << e.Message.ToUtf8();
    }
    connection_.Disconnect();
    // Makes the file an ordinary one again before the temporary folder is destroyed.
    SetFileAttributesW(connection_.Database.c_str(), FILE_ATTRIBUTE_NORMAL);
}

TEST_F(GridDatabase, WithoutAutoCommitARollbackUndoesTheStatements) {
    Send(u"INSERT INTO tblCharakteristic (k_ID, ColCharakteristic) VALUES (1, 'B')");
    // No transaction was started explicitly: the INSERT alone must have opened one. The table is
    // empty in the template, so a count of 0 shows that the row is gone.
    connection_.Rollback();
    Send(u"SELECT COUNT(*) AS n FROM tblCharakteristic");
    EXPECT_EQ(query_.FieldByName(u"n")->AsInteger(), 0);
}
