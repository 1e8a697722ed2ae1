// The seam where the dialect's PostgreSQL target plugs in: a translator gives the steps, their
// bindings and the columns' types; the driver runs them as one statement.
#include <gtest/gtest.h>

#include "engine/database_error.h"
#include "engine/postgres/statement_translator.h"
#include "engine/text_rules.h"
#include "server_fixture.h"
#include "tests/common/error_of.h"

using engine::ColumnInfo;
using engine::FieldType;
using engine::Value;
namespace pg = engine::postgres;

namespace {

// Turns "TWO STEPS <n>" into two inserts of n (the second one a duplicate when n is 0), and
// "TYPED" into a query whose columns it declares; anything else passes through.
class TwoStepTranslator : public pg::StatementTranslator {
public:
    std::shared_ptr<const pg::TranslatedStatement> translate(std::string_view sql,
                                                             pg::PostgresConnection&) override {
        auto statement = std::make_shared<pg::TranslatedStatement>();
        if (sql == "TWO STEPS") {
            pg::TranslatedStep first{"insert into s values ($1)", {{"N", Value()}}, {}};
            pg::TranslatedStep second{"insert into s values ($1 * $2)",
                                      {{"N", Value()}, {"", Value::fromInteger(10)}},
                                      {}};
            statement->steps = {first, second};
        } else if (sql == "TYPED") {
            pg::TranslatedStep step{"select n, n from s order by n", {}, {}};
            step.columns = {ColumnInfo{"AMOUNT", FieldType::String}, ColumnInfo{}};
            statement->steps = {step};
        } else {
            statement->steps = {pg::passThroughStep(sql)};
        }
        return statement;
    }
    void install(pg::PostgresConnection& connection) override {
        ++installed;
        (void)connection;
    }
    int installed = 0;
};

class TranslatorSeamTest : public ServerTest {
protected:
    void SetUp() override {
        ServerTest::SetUp();
        if (HasFatalFailure()) return;
        run(*admin, "create table s (n int constraint pk_s primary key)");
        pg::setStatementTranslator(translator);
    }
    void TearDown() override {
        pg::setStatementTranslator(nullptr);  // the pass-through again
        ServerTest::TearDown();
    }
    std::shared_ptr<TwoStepTranslator> translator = std::make_shared<TwoStepTranslator>();
};

TEST_F(TranslatorSeamTest, StepsRunAsOneStatement) {
    auto c = connect();
    EXPECT_EQ(translator->installed, 1);
    run(*c, "TWO STEPS", {{"N", Value::fromInteger(3)}});
    EXPECT_EQ(rowsOf(*c, "select n from s order by n"),
              (std::vector<Row>{{Value::fromFloat(3)}, {Value::fromFloat(30)}}));
    // 0 and 0 * 10: the second step fails, and the first is undone with it
    EXPECT_EQ(errorOf([&] {
                  run(*c, "TWO STEPS", {{"N", Value::fromInteger(0)}});
              }),
              "ORA-00001: unique constraint (" + engine::upperAscii(schema) + ".PK_S) violated");
    EXPECT_EQ(rowsOf(*c, "select count(*) from s")[0][0], Value::fromFloat(2));
    EXPECT_FALSE(c->inTransaction());
    // the same inside a transaction block, which goes on
    run(*c, "begin");
    EXPECT_NE(errorOf([&] { run(*c, "TWO STEPS", {{"N", Value::fromInteger(0)}}); }), "(no error)");
    run(*c, "TWO STEPS", {{"N", Value::fromInteger(4)}});
    run(*c, "commit");
    EXPECT_EQ(rowsOf(*c, "select count(*) from s")[0][0], Value::fromFloat(4));
}

TEST_F(TranslatorSeamTest, DeclaredColumnsWinOverTheServersDescription) {
    auto c = connect();
    run(*c, "insert into s values (5)");
    auto cursor = c->execute("TYPED", {});
    ASSERT_TRUE(cursor);
    ASSERT_EQ(cursor->columns().size(), 2u);
    EXPECT_EQ(cursor->columns()[0].name, "AMOUNT");
    EXPECT_EQ(cursor->columns()[0].type, FieldType::String);
    EXPECT_EQ(cursor->columns()[1].name, "n");
    EXPECT_EQ(cursor->columns()[1].type, FieldType::Float);
    Row row(2);
    ASSERT_TRUE(cursor->next(row.data()));
    EXPECT_EQ(row[0], Value::fromText("5"));
    EXPECT_EQ(row[1], Value::fromFloat(5));
}

}  // namespace
