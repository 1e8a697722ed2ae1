#pragma once

#include <gtest/gtest.h>
#include <libpq-fe.h>
#include <unistd.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/postgres/postgres_connection.h"
#include "tests/common/test_server.h"

// A test on the server of CTB_TEST_SERVER, in a schema of its own (dropped at the end) so that
// tests running at once never meet; roles it makes are dropped too.
class ServerTest : public ::testing::Test {
protected:
    using Connection = engine::postgres::PostgresConnection;
    using Row = std::vector<engine::Value>;

    void SetUp() override {
        uri = testServerUri();
        ASSERT_FALSE(uri.empty()) << kNoTestServer;
        static int count = 0;
        schema = "ctb_t" + std::to_string(::getpid()) + "_" + std::to_string(++count);
        admin = std::make_unique<Connection>(uri);
        admin->execRaw("CREATE SCHEMA " + schema);
        admin->execRaw("SET search_path TO " + schema);
    }

    void TearDown() override {
        if (admin && admin->lost()) admin.reset();
        if (!admin && !uri.empty()) admin = std::make_unique<Connection>(uri);
        if (!admin) return;
        admin->execRaw("DROP SCHEMA IF EXISTS " + schema + " CASCADE");
        for (const std::string& role : roles) admin->execRaw("DROP ROLE IF EXISTS " + role);
    }

    // Another connection, on the test's schema.
    std::unique_ptr<Connection> connect() {
        auto c = std::make_unique<Connection>(uri);
        c->execRaw("SET search_path TO " + schema);
        return c;
    }

    // Every row of a statement run through the driver.
    static std::vector<Row> rowsOf(engine::Connection& c, const std::string& sql,
                                   const std::vector<engine::BoundParam>& params = {}) {
        std::vector<Row> rows;
        auto cursor = c.execute(sql, params);
        if (!cursor) return rows;
        Row row(cursor->columns().size());
        while (cursor->next(row.data())) rows.push_back(row);
        return rows;
    }

    static void run(engine::Connection& c, const std::string& sql,
                    const std::vector<engine::BoundParam>& params = {}) {
        (void)rowsOf(c, sql, params);
    }

    // A login role with a password, set through a bound parameter; dropped at the end.
    std::string makeRole(const std::string& password) {
        const std::string role =
            "ctb_r" + std::to_string(::getpid()) + "_" + std::to_string(roles.size() + 1);
        admin->execRaw("CREATE ROLE " + role + " LOGIN");
        roles.push_back(role);
        admin->execRaw(
            "CREATE OR REPLACE FUNCTION pg_temp.ctb_set_password(r text, p text) RETURNS void "
            "LANGUAGE plpgsql AS $$ BEGIN EXECUTE format('ALTER ROLE %I PASSWORD %L', r, p); "
            "END $$");
        admin->execRaw("SELECT pg_temp.ctb_set_password($1, $2)",
                       {engine::Value::fromText(role), engine::Value::fromText(password)});
        return role;
    }

    // A part of the server's URI (host: the socket's folder), as libpq reads it.
    std::string uriPart(const std::string& keyword) const {
        std::string value;
        char* error = nullptr;
        PQconninfoOption* options = PQconninfoParse(uri.c_str(), &error);
        if (error) PQfreemem(error);
        for (PQconninfoOption* o = options; o && o->keyword; ++o)
            if (keyword == o->keyword && o->val) value = o->val;
        PQconninfoFree(options);
        return value;
    }

    std::string uri;
    std::string schema;
    std::unique_ptr<Connection> admin;
    std::vector<std::string> roles;
};
