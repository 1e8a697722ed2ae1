// Suite databases run in write-ahead-log mode: a report reading in one process does not hold off
// a write in another.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

#include "engine/sqlite/sqlite_driver.h"
#include "suite/password_hash.h"
#include "suite_fixture.h"

using namespace suite_test;

namespace {

std::string journalMode(sqlite3* db) {
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v2(db, "PRAGMA journal_mode", -1, &stmt, nullptr);
    std::string mode = sqlite3_step(stmt) == SQLITE_ROW
                           ? reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0))
                           : "";
    sqlite3_finalize(stmt);
    return mode;
}

// Logs in through the driver with the settings given as newline-separated NAME=value text, so
// whatever the logon does to the database file runs here too.
std::unique_ptr<engine::Connection> login(const std::string& path) {
    engine::sqlite::SqliteDriver driver;
    return driver.connect(
        engine::ParamList::fromText("SERVER NAME=" + path + "\nUSER NAME=ANA\nPASSWORD=segredo"));
}

// A suite database with a login and `rows` companies to read.
void makeSuite(const std::string& path, int rows) {
    SuiteDb db(path);
    db.exec("INSERT INTO \"tavro.usuario\" (login, senha_hash) VALUES ('ANA', '" +
            suite::PasswordHash::make("segredo", 500) + "')");
    // The recursive CTE counts i from 1 to rows, so rows = 3 inserts companies 1, 2 and 3 named
    // EMPRESA 1, EMPRESA 2 and EMPRESA 3.
    db.exec("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " +
            std::to_string(rows) +
            ") INSERT INTO \"tavro_fis.empresa\" (codigo_empresa, razao_social) "
            "SELECT i, 'EMPRESA ' || i FROM n");
}

TEST(WriteAheadLog, NewSuiteDatabasesUseItAndOlderOnesSwitchAtLogin) {
    ScratchDir dir;
    const auto path = dir.file("suite.db");
    makeSuite(path, 1);
    {
        engine::sqlite::SqliteConnection c(path, false);
        EXPECT_EQ(journalMode(c.sqliteHandle()), "wal");
        // As a database of an older build is.
        c.execRaw("PRAGMA journal_mode = DELETE");
        EXPECT_EQ(journalMode(c.sqliteHandle()), "delete");
    }
    // Logging in must switch the file back to wal.
    auto connection = login(path);
    auto& c = dynamic_cast<engine::sqlite::SqliteConnection&>(*connection);
    EXPECT_EQ(journalMode(c.sqliteHandle()), "wal");
}

TEST(WriteAheadLog, ALongReadInOneProcessAndAWriteInAnotherBothSucceed) {
    ScratchDir dir;
    const auto path = dir.file("suite.db");
    constexpr int kRows = 2000;
    makeSuite(path, kRows);

    // ready tells the parent that the reader holds its snapshot, and go releases the reader once
    // the write is done.
    int ready[2], go[2];
    ASSERT_EQ(::pipe(ready), 0);
    ASSERT_EQ(::pipe(go), 0);
    // No connection is open at fork time, because makeSuite's SuiteDb has already closed, so each
    // process opens its own.
    const pid_t reader = ::fork();
    ASSERT_GE(reader, 0);
    if (reader == 0) {
        // The reader: a statement that has read its first row holds its snapshot until the
        // last; it counts the rows it sees.
        int seen = 0;
        try {
            auto connection = login(path);
            auto& c = dynamic_cast<engine::sqlite::SqliteConnection&>(*connection);
            sqlite3_stmt* stmt = nullptr;
            sqlite3_prepare_v2(c.sqliteHandle(), "SELECT * FROM \"tavro_fis.empresa\"", -1, &stmt,
                               nullptr);
            int rc = sqlite3_step(stmt);
            if (rc == SQLITE_ROW) ++seen;
            char byte = 'r';
            // Exit codes 3 to 6 show which step failed. _exit skips the test framework's cleanup
            // in the forked copy.
            if (::write(ready[1], &byte, 1) != 1 || ::read(go[0], &byte, 1) != 1) ::_exit(3);
            while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) ++seen;
            sqlite3_finalize(stmt);
            if (rc != SQLITE_DONE) ::_exit(4);
        } catch (...) {
            ::_exit(5);
        }
        ::_exit(seen == kRows ? 0 : 6);
    }
    char byte = 0;
    // Blocks until the child has stepped to its first row and so holds its snapshot.
    ASSERT_EQ(::read(ready[0], &byte, 1), 1) << "the reader did not start";
    // The writer, while the read is under way.
    std::string writeError = "(no error)";
    try {
        auto connection = login(path);
        auto& c = dynamic_cast<engine::sqlite::SqliteConnection&>(*connection);
        // Inserts company kRows + 1 = 2001 while the reader's statement is still open, and the
        // insert must succeed.
        c.run(
            "insert into tavro_fis.empresa (codigo_empresa, razao_social) "
            "values (:c, 'NOVA')",
            {{"C", engine::Value::fromInteger(kRows + 1)}});
    } catch (const std::exception& e) {
        writeError = e.what();
    }
    // Releases the reader only after the insert has committed.
    ASSERT_EQ(::write(go[1], &byte, 1), 1);
    int status = 0;
    ASSERT_EQ(::waitpid(reader, &status, 0), reader);
    EXPECT_EQ(writeError, "(no error)");
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the reader failed or did not see its snapshot";
    engine::sqlite::SqliteConnection after(path, false);
    // A fresh connection must see the committed row, 2001 companies in all, compared as text.
    EXPECT_EQ(after.query("select count(*) n from tavro_fis.empresa").at(0).at(0).asText(),
              std::to_string(kRows + 1));
    // Closes all four pipe ends in the parent once the child has been reaped.
    for (int fd : {ready[0], ready[1], go[0], go[1]}) ::close(fd);
}

}  // namespace
