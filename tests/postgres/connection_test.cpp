// Opening connections with libpq's conventions, values as parameters, and types both ways.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <optional>

#include "engine/database.h"
#include "engine/database_error.h"
#include "engine/date_time.h"
#include "engine/driver.h"
#include "engine/query.h"
#include "engine/session.h"
#include "engine/text_rules.h"
#include "server_fixture.h"
#include "tests/common/error_of.h"

using engine::BoundParam;
using engine::FieldType;
using engine::Value;

namespace {

// Sets an environment variable for the scope, restoring what was there.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const std::string& value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        ::setenv(name, value.c_str(), 1);
    }
    ~ScopedEnv() {
        if (old_)
            ::setenv(name_, old_->c_str(), 1);
        else
            ::unsetenv(name_);
    }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    const char* name_;
    std::optional<std::string> old_;
};

class ConnectionTest : public ServerTest {};

TEST_F(ConnectionTest, OpensFromTheUriThroughTheDriverRegistry) {
    for (const char* name : {"POSTGRESQL", "postgres"}) {
        auto driver = engine::DriverRegistry::find(name);
        ASSERT_TRUE(driver) << name;
        engine::ParamList params;
        params.add("SERVER NAME", uri);
        auto c = driver->connect(params);
        EXPECT_EQ(c->userName(), "CTBTEST");
        const auto rows = rowsOf(*c, "select 1 + 1 as two");
        ASSERT_EQ(rows.size(), 1u);
        EXPECT_EQ(rows[0][0], Value::fromFloat(2));
    }
}

TEST_F(ConnectionTest, TakesLibpqsEnvironmentForWhatTheUriLeavesOut) {
    // the socket's folder and the user from PGHOST and PGUSER
    ScopedEnv host("PGHOST", uriPart("host"));
    ScopedEnv user("PGUSER", uriPart("user"));
    Connection c("postgresql:///postgres");
    EXPECT_EQ(c.userName(), "CTBTEST");
    const auto rows = c.queryRaw("select current_setting('unix_socket_directories')");
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0][0].asText(), uriPart("host"));
}

TEST_F(ConnectionTest, RefusedConnectionsAreNamedWithoutTheirPassword) {
    const std::string host = uriPart("host");
    struct Case {
        std::string uri;
        std::string expected;  // the start of the message
    } cases[] = {
        {"demo.db", "ORA-12154: TNS:could not resolve the connect identifier specified"},
        // a malformed URI is not quoted back: it may hold the password
        {"postgresql://someone:s3cr%zzet@/postgres",
         "ORA-12154: TNS:could not resolve the connect identifier specified"},
        {"postgresql:///postgres?host=/nonexistent/folder&user=ctbtest",
         "ORA-12541: TNS:no listener"},
        {"postgresql:///no_such_database?host=" + host + "&user=ctbtest",
         "ORA-12514: TNS:listener does not currently know of service requested in connect "
         "descriptor"},
        {"postgresql://no_such_role:Pa55word@/postgres?host=" + host,
         "ORA-01017: invalid username/password; logon denied"},
    };
    for (const auto& c : cases) {
        const std::string message = errorOf([&] { Connection connection(c.uri); });
        EXPECT_EQ(message.substr(0, c.expected.size()), c.expected) << c.uri << "\n" << message;
        EXPECT_EQ(message.find("s3cr"), std::string::npos) << message;
        EXPECT_EQ(message.find("Pa55word"), std::string::npos) << message;
    }
}

TEST_F(ConnectionTest, PasswordFileIsReadOnlyWhenItIsItsOwnersAlone) {
    const std::string password = "Wh0-kn0ws";
    const std::string role = makeRole(password);
    const std::string file = ::testing::TempDir() + "ctb_pgpass_" + schema;
    {
        std::ofstream out(file);
        out << "*:*:*:" << role << ":" << password << "\n";
    }
    ScopedEnv passfile("PGPASSFILE", file);
    const std::string login = "postgresql://" + role + "@/postgres?host=" + uriPart("host");

    ::chmod(file.c_str(), 0600);
    {
        Connection c(login);
        EXPECT_EQ(c.userName(), engine::upperAscii(role));
    }
    // readable by others: libpq leaves it alone, and the login has no password
    ::chmod(file.c_str(), 0644);
    const std::string refused = errorOf([&] { Connection c(login); });
    EXPECT_EQ(refused, "ORA-01017: invalid username/password; logon denied");
    // a wrong password in the URI is refused without being shown
    const std::string wrong = errorOf([&] {
        Connection c("postgresql://" + role + ":Not-" + password +
                     "@/postgres?host=" + uriPart("host"));
    });
    EXPECT_EQ(wrong, "ORA-01017: invalid username/password; logon denied");
    std::remove(file.c_str());
}

TEST_F(ConnectionTest, ValuesTravelAsParametersNeverInTheText) {
    run(*admin, "create table t (id int, s varchar(200))");
    const std::string hostile = "O'Brien'); drop table t; --";
    run(*admin, "insert into t values (1, :s)", {{"S", Value::fromText(hostile)}});
    // a zero byte, which PostgreSQL's text cannot hold, is refused rather than cut short
    const std::string zero = errorOf([&] {
        run(*admin, "insert into t values (2, :s)", {{"S", Value::fromText({"a\0b", 3})}});
    });
    EXPECT_EQ(zero.rfind("ORA-00600: internal error code, arguments: [22021: ", 0), 0u) << zero;
    const auto rows = rowsOf(*admin, "select s, current_query() from t where s = :s",
                             {{"S", Value::fromText(hostile)}});
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0][0].asText(), hostile);
    // the server received the statement with a placeholder, the value apart
    EXPECT_EQ(rows[0][1].asText(), "select s, current_query() from t where s = $1");
    EXPECT_EQ(errorOf([&] { run(*admin, "select :missing"); }),
              "ORA-01008: not all variables bound");
}

TEST_F(ConnectionTest, TypesRoundTripWithTheServersRules) {
    run(*admin,
        "create table v (n numeric(16,2), big numeric(30,2), d date, ts timestamp(0), s text, "
        "b bytea)");
    const double day = engine::DateTime::fromDate(2024, 12, 31);
    const double moment = day + (23 * 3600 + 59 * 60 + 58.7) / 86400;  // rounds to :59
    run(*admin, "insert into v values (:n, :big, :d, :ts, :s, :b)",
        {{"N", Value::fromFloat(12345678901234.56)},
         {"BIG", Value::fromText("9999999999999999999999999999.99")},
         {"D", Value::fromDateTime(day)},
         {"TS", Value::fromDateTime(moment)},
         {"S", Value::fromText("ação, ü, 日本 €")},
         {"B", Value::fromBlob({0, 0xff, 0x27, 0x5c})}});
    run(*admin, "insert into v (s) values (:s)", {{"S", Value::fromText("")}});

    auto cursor = admin->execute("select n, big, d, ts, s, b from v order by n", {});
    ASSERT_TRUE(cursor);
    const auto& columns = cursor->columns();
    const FieldType types[] = {FieldType::Float,    FieldType::Float,  FieldType::DateTime,
                               FieldType::DateTime, FieldType::String, FieldType::Blob};
    ASSERT_EQ(columns.size(), 6u);
    for (std::size_t i = 0; i < 6; ++i) EXPECT_EQ(columns[i].type, types[i]) << columns[i].name;
    EXPECT_EQ(columns[0].name, "n");
    Row row(6);
    ASSERT_TRUE(cursor->next(row.data()));
    EXPECT_EQ(row[0], Value::fromFloat(12345678901234.56));
    EXPECT_EQ(row[0].asText(), "12345678901234.56");
    EXPECT_EQ(row[1].asText(), "9999999999999999999999999999.99");
    EXPECT_EQ(row[2], Value::fromDateTime(day));
    EXPECT_EQ(row[3], Value::fromDateTime(day + 86399.0 / 86400));
    EXPECT_EQ(row[4], Value::fromText("ação, ü, 日本 €"));
    EXPECT_EQ(row[5], Value::fromBlob({0, 0xff, 0x27, 0x5c}));
    // '' went in as null, and comes out as null
    ASSERT_TRUE(cursor->next(row.data()));
    for (const Value& v : row) EXPECT_TRUE(v.isNull());
    EXPECT_FALSE(cursor->next(row.data()));
    cursor.reset();
    EXPECT_EQ(rowsOf(*admin, "select count(*) from v where s is null")[0][0], Value::fromFloat(1));
    // the server's own empty string reads as null too
    EXPECT_TRUE(rowsOf(*admin, "select ''::text")[0][0].isNull());
    EXPECT_EQ(rowsOf(*admin, "select n * 2 from v where n is not null")[0][0].asText(),
              "24691357802469.12");
}

TEST_F(ConnectionTest, RowsAffectedCountsTheLastStatementThatChangedRows) {
    run(*admin, "create table r (id int)");
    run(*admin, "insert into r select generate_series(1, 5)");
    EXPECT_EQ(admin->rowsAffected(), 5);
    run(*admin, "update r set id = id + 1 where id > 2");
    EXPECT_EQ(admin->rowsAffected(), 3);
    run(*admin, "select * from r");
    EXPECT_EQ(admin->rowsAffected(), 3);
    run(*admin, "delete from r");
    EXPECT_EQ(admin->rowsAffected(), 5);
}

TEST_F(ConnectionTest, EnginesQueryRunsOnTheDriver) {
    engine::Session session("postgres test");
    engine::ParamList params;
    params.add("SERVER NAME", uri);
    engine::DatabaseHandle* handle = session.open("POSTGRESQL", params);
    engine::Database db("PgBase", &session);
    db.attachHandle(handle);
    {
        engine::Query q("PgBase");
        q.setSql("select g as n, 'row ' || g as label from generate_series(1, :last) g");
        q.paramByName("last").setInteger(3);
        q.open();
        EXPECT_EQ(q.fieldByName("n").dataType(), FieldType::Float);
        EXPECT_EQ(q.fieldByName("LABEL").asString(), "row 1");
        EXPECT_EQ(q.recordCount(), 3);
        q.last();
        EXPECT_DOUBLE_EQ(q.fieldByName("n").asFloat(), 3);
    }
    db.close();
    session.close(handle);
}

}  // namespace
