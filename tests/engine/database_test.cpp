#include "engine/database.h"

#include <gtest/gtest.h>

#include "engine/alias_registry.h"
#include "engine/database_error.h"
#include "engine/driver.h"
#include "engine/query.h"
#include "engine/session.h"
#include "engine/sqlite/statement_translator.h"
#include "tests/common/error_of.h"
#include "scratch_database.h"

using engine::Database;
using engine::DatabaseError;
using engine::Query;
using engine::Session;

namespace {

// Engine behaviour is tested with statements SQLite takes as they are.
class PassThrough : public ::testing::Environment {
public:
    void SetUp() override { engine::sqlite::setStatementTranslator(nullptr); }
};
[[maybe_unused]] const auto* const kEnv = ::testing::AddGlobalTestEnvironment(new PassThrough);

void run(engine::Connection& c, const std::string& sql) { (void)c.execute(sql, {}); }

class DatabaseTest : public ::testing::Test {
protected:
    void SetUp() override {
        handle = Session::defaultSession().open("SQLITE", file.params());
        run(handle->connection(), "create table t (a number, b varchar2(20))");
        run(handle->connection(), "insert into t values (1, 'one')");
    }
    void TearDown() override {
        if (Session::defaultSession().owns(handle)) Session::defaultSession().close(handle);
    }
    ScratchFile file;
    engine::DatabaseHandle* handle = nullptr;
};

TEST_F(DatabaseTest, ConnectsByItselfAndRunsAfterConnectOncePerConnection) {
    Database db("Data_Base");
    db.setParams(engine::ParamList::fromText("SERVER NAME=" + file.path()));
    int afterConnect = 0;
    db.setAfterConnect([&](Database& d) {
        EXPECT_EQ(&d, &db);
        ++afterConnect;
    });
    EXPECT_EQ(db.state(), Database::State::NotConnected);

    Query q("data_base");  // alias names ignore case
    q.setSql("select a, b from t");
    q.open();
    EXPECT_EQ(db.state(), Database::State::ConnectedByItself);
    EXPECT_EQ(q.fieldByName("B").asString(), "one");
    q.open();
    Query q2;
    q2.setSql("select count(*) n from t");
    q2.open();
    EXPECT_EQ(afterConnect, 1);

    db.close();
    EXPECT_EQ(db.state(), Database::State::NotConnected);
    EXPECT_FALSE(q.active());
    EXPECT_FALSE(q2.active());
    q.open();
    EXPECT_EQ(afterConnect, 2);  // a new own connection runs it again
}

TEST_F(DatabaseTest, BorrowedHandleRunsNoConnectHandlerAndDetachLeavesItOpen) {
    Database db("Data_Base");
    int afterConnect = 0;
    db.setAfterConnect([&](Database&) { ++afterConnect; });
    db.attachHandle(handle);
    EXPECT_EQ(db.state(), Database::State::Borrowing);
    EXPECT_TRUE(db.connected());
    EXPECT_EQ(db.handle(), handle);

    Query q;
    q.setSql("select b from t");
    q.open();
    EXPECT_EQ(q.field(0).asString(), "one");
    EXPECT_EQ(afterConnect, 0);

    db.detachHandle();
    EXPECT_EQ(db.state(), Database::State::NotConnected);
    EXPECT_FALSE(q.active()) << "datasets are disconnected before the connection changes";
    EXPECT_EQ(db.datasetCount(), 0u);
    // The lender's connection is still open and usable.
    EXPECT_NO_THROW(run(handle->connection(), "insert into t values (2, 'two')"));
    EXPECT_TRUE(Session::defaultSession().owns(handle));
}

TEST_F(DatabaseTest, RefusesForeignHandleAndParamChangesWhileConnected) {
    Session other("Other");
    ScratchFile otherFile;
    auto* foreign = other.open("SQLITE", otherFile.params());
    Database db("Data_Base");
    EXPECT_EQ(errorOf([&] { db.attachHandle(foreign); }),
              "Database handle owned by a different session");
    EXPECT_EQ(db.state(), Database::State::NotConnected);

    db.attachHandle(handle);
    EXPECT_EQ(errorOf([&] { db.setParams(engine::ParamList::fromText("LANGUAGE=2")); }),
              "Cannot perform this operation on an open database");
    db.detachHandle();
    db.setParams(engine::ParamList::fromText("LANGUAGE=2"));
    EXPECT_EQ(db.params().valueOr("language", ""), "2");

    db.attachHandle(nullptr);  // a null handle attaches nothing
    EXPECT_EQ(db.state(), Database::State::NotConnected);
}

TEST_F(DatabaseTest, AfterConnectFailureReachesTheQueryAndConnectionStays) {
    Database db("Data_Base");
    db.setParams(engine::ParamList::fromText("SERVER NAME=" + file.path()));
    int calls = 0;
    db.setAfterConnect([&](Database&) {
        ++calls;
        throw DatabaseError("ORA-01979: missing or invalid password for role 'TAVRO_USER'");
    });
    Query q;
    q.setSql("select a from t");
    EXPECT_EQ(errorOf([&] { q.open(); }),
              "ORA-01979: missing or invalid password for role 'TAVRO_USER'");
    EXPECT_EQ(db.state(), Database::State::ConnectedByItself);
    EXPECT_NO_THROW(q.open());
    EXPECT_EQ(calls, 1);
}

TEST_F(DatabaseTest, ClosingTheHandleDetachesBorrowersAndTheirDatasets) {
    Database db("Data_Base");
    db.attachHandle(handle);
    Query q;
    q.setSql("select a from t");
    q.open();
    Session::defaultSession().close(handle);
    EXPECT_EQ(db.state(), Database::State::NotConnected);
    EXPECT_FALSE(q.active());
}

TEST_F(DatabaseTest, AliasFollowsWhateverConnectionTheComponentHolds) {
    ScratchFile second;
    auto* other = Session::defaultSession().open("SQLITE", second.params());
    run(other->connection(), "create table t (a number, b varchar2(20))");
    run(other->connection(), "insert into t values (9, 'nine')");

    Database db("Data_Base");
    Query q;
    q.setSql("select b from t");
    db.attachHandle(handle);
    q.open();
    EXPECT_EQ(q.field(0).asString(), "one");
    db.close();
    db.attachHandle(other);
    q.open();
    EXPECT_EQ(q.field(0).asString(), "nine");
    db.close();
    Session::defaultSession().close(other);
}

TEST(AliasRegistryTest, UnknownAliasFailsAndDestroyedComponentIsForgotten) {
    EXPECT_EQ(errorOf([] { engine::AliasRegistry::get("Nowhere"); }), "Unknown database: Nowhere");
    {
        Database db("Temp_Alias");
        EXPECT_EQ(engine::AliasRegistry::find("TEMP_ALIAS"), &db);
    }
    EXPECT_EQ(engine::AliasRegistry::find("Temp_Alias"), nullptr);
}

TEST(SessionTest, OpenFailuresAreDatabaseErrors) {
    EXPECT_EQ(errorOf([] { Session::defaultSession().open("NOSUCH", {}); }),
              "Driver not found: NOSUCH");
    EXPECT_EQ(errorOf([] {
                  Session::defaultSession().open(
                      "SQLITE", engine::ParamList::fromText("SERVER NAME=/nonexistent/dir/x.db"));
              }),
              "ORA-12154: TNS:could not resolve the connect identifier specified");
}

}  // namespace
