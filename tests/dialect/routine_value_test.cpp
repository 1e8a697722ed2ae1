// Values crossing between SQL and the server routines: a routine called from a query and the
// query's own column give the same value for the same stored input; unqualified table names
// follow the default schema the server side registered; each handle keeps the session it was
// set up with.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/dialect/routine_bridge.h"
#include "tests/common/error_of.h"
#include "tests/dialect/dialect_harness.h"

using namespace dialect_test;
using engine::FieldType;
using engine::Value;

namespace {

// What the text routine received, call by call.
std::vector<Value> textArguments;

void registerEchoes() {
    static const bool registered = [] {
        const std::pair<const char*, FieldType> echoes[] = {
            {"TESTE_VALOR.PKG_ECO.NUMERO", FieldType::Float},
            {"TESTE_VALOR.PKG_ECO.TEXTO", FieldType::String},
            {"TESTE_VALOR.PKG_ECO.DATA", FieldType::DateTime},
            {"TESTE_VALOR.PKG_ECO.ARQUIVO", FieldType::Blob},
        };
        for (const auto& [name, type] : echoes) {
            engine::RoutineDef def;
            def.name = name;
            def.kind = engine::RoutineKind::Function;
            def.minArgs = def.maxArgs = 1;
            def.resultType = type;
            const bool text = type == FieldType::String;
            def.call = [text](engine::RoutineContext&, std::span<const Value> a) {
                if (text) textArguments.push_back(a[0]);
                return a[0];
            };
            engine::RoutineRegistry::global().add(def);
        }
        return true;
    }();
    (void)registered;
}

TEST(RoutineValues, ARoutineAndAColumnReadTheSameValue) {
    registerEchoes();
    Db db(Db::Suite{});
    auto& c = db.connection();
    c.run(
        "create table teste_valor.t (id number(2), n number(15,2), s varchar2(20), d date, "
        "b blob)");
    // 2024-12-31 06:00:00 is day 45657.25 (3944786400 s); dates keep whole seconds
    const double base = 45657.25;
    const double second = 1.0 / 86400;
    const double nextSecond = (3944786400.0 + 1) / 86400;
    const engine::Blob bytes{0x00, 0x7f, 0xff};
    const std::string insert = "insert into teste_valor.t values (:id, :n, :s, :d, :b)";
    c.run(insert, {param("ID", num(1)), param("N", num(42)), param("S", txt("ação")),
                   param("D", day(base + 0.4 * second)), param("B", Value::fromBlob(bytes))});
    c.run(insert, {param("ID", num(2)), param("N", num(-0.3)), param("S", txt("")),
                   param("D", day(base + 0.6 * second)), param("B", Value::null())});
    c.run(insert, {param("ID", num(3)), param("N", Value::null()), param("S", Value::null()),
                   param("D", Value::null()), param("B", Value::null())});
    // an empty string that did not come through a bound parameter
    c.execRaw("INSERT INTO \"teste_valor.t\" (id, s) VALUES (4, '')");

    textArguments.clear();
    const auto rows = c.query(
        "select n, teste_valor.pkg_eco.numero(n), s, teste_valor.pkg_eco.texto(s), d, "
        "teste_valor.pkg_eco.data(d), b, teste_valor.pkg_eco.arquivo(b) from teste_valor.t "
        "order by id");
    ASSERT_EQ(rows.size(), 4u);
    for (std::size_t r = 0; r < rows.size(); ++r) {
        ASSERT_EQ(rows[r].size(), 8u);
        for (std::size_t k = 0; k < 8; k += 2)
            EXPECT_EQ(rows[r][k], rows[r][k + 1]) << "row " << r + 1 << ", column " << k + 1;
    }
    EXPECT_EQ(rows[0][0], num(42));
    EXPECT_EQ(rows[0][2], txt("ação"));
    EXPECT_EQ(rows[0][4], Value::fromDateTime(base));  // 400 ms dropped
    EXPECT_EQ(rows[0][6], Value::fromBlob(bytes));
    EXPECT_EQ(rows[1][0], num(-0.3));
    EXPECT_TRUE(rows[1][2].isNull());                        // the empty string is null
    EXPECT_EQ(rows[1][4], Value::fromDateTime(nextSecond));  // 600 ms: the next second
    for (std::size_t k = 0; k < 8; ++k) EXPECT_TRUE(rows[2][k].isNull()) << k;
    EXPECT_TRUE(rows[3][2].isNull());
    // the routine saw null for the stored empty string too
    ASSERT_EQ(textArguments.size(), 4u);
    EXPECT_EQ(textArguments[0], txt("ação"));
    EXPECT_TRUE(textArguments[3].isNull());
}

// Sets the registry's default schema for a test and puts the previous one back.
class DefaultSchema {
public:
    explicit DefaultSchema(std::string schema)
        : saved_(engine::RoutineRegistry::global().defaultSchema()) {
        engine::RoutineRegistry::global().setDefaultSchema(std::move(schema));
    }
    ~DefaultSchema() { engine::RoutineRegistry::global().setDefaultSchema(saved_); }
    DefaultSchema(const DefaultSchema&) = delete;
    DefaultSchema& operator=(const DefaultSchema&) = delete;

private:
    std::string saved_;
};

TEST(RoutineValues, UnqualifiedNamesFollowTheRegisteredDefaultSchema) {
    Db db;
    db.run("create table tavro.a (id number)");
    db.run("create table outro.z (id number)");
    db.run("insert into tavro.a values (1)");
    db.run("insert into outro.z values (2)");
    db.run("insert into outro.z values (3)");
    const std::string missing = "ORA-00942: table or view does not exist";
    struct Case {
        const char* schema;
        const char* sql;
        std::string count;  // empty: the table is not found
    };
    const Case cases[] = {
        {"OUTRO", "select count(*) from z", "2"},  {"OUTRO", "select count(*) from a", ""},
        {"outro", "select count(*) from z", "2"},  // case does not matter
        {"", "select count(*) from z", ""},        {"", "select count(*) from a", ""},
        {"", "select count(*) from outro.z", "2"},  // qualified names need no default
        {"TAVRO", "select count(*) from a", "1"},  {"TAVRO", "select count(*) from z", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.schema) + ": " + c.sql);
        DefaultSchema schema(c.schema);
        db.translator().clearCache();  // a translation remembers where its names were found
        if (c.count.empty()) {
            EXPECT_EQ(errorOf([&] { db.run(c.sql); }), missing);
        } else {
            const auto r = db.run(c.sql);
            ASSERT_EQ(r.rows.size(), 1u);
            EXPECT_EQ(r.rows[0][0], c.count);
        }
    }
}

TEST(RoutineValues, AHandleKeepsTheSessionItWasSetUpWith) {
    Db suite(Db::Suite{});
    sqlite3* handle = suite.connection().sqliteHandle();
    engine::RoutineContext& connection = suite.connection();
    EXPECT_EQ(&engine::dialect::RoutineBridge::contextOf(handle), &connection);
    // set up again as a plain handle (tools do): routines still run in the connection's session
    suite.translator().install(handle);
    EXPECT_EQ(&engine::dialect::RoutineBridge::contextOf(handle), &connection);
    EXPECT_EQ(suite.run("select count(*) from tavro.dual").rows.size(), 1u);

    Db plain;
    auto& detached = engine::dialect::RoutineBridge::contextOf(plain.handle());
    EXPECT_NE(&detached, &connection);
    EXPECT_EQ(detached.sqliteHandle(), plain.handle());
    EXPECT_EQ(errorOf([&] { detached.query("select 1 from dual"); }),
              "ORA-03114: not connected to ORACLE");
}

}  // namespace
