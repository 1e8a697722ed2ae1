#include "engine/query.h"

#include <gtest/gtest.h>

#include "engine/database.h"
#include "engine/database_error.h"
#include "engine/date_time.h"
#include "engine/format_settings.h"
#include "engine/session.h"
#include "tests/common/error_of.h"
#include "scratch_database.h"

using engine::DatabaseError;
using engine::FieldType;
using engine::Query;

namespace {

class QueryTest : public ::testing::Test {
protected:
    void SetUp() override {
        handle = engine::Session::defaultSession().open("SQLITE", file.params());
        db.attachHandle(handle);
        exec("create table t (n number(15,2), s varchar2(20), d date, m clob, b blob)");
        exec("insert into t values (1234.5, 'abc', 45000.75, 'long text', x'0102ff')");
        exec("insert into t values (null, null, null, null, null)");
        exec("insert into t values (-2, '', 45001, '', x'')");
    }
    void TearDown() override {
        db.close();
        engine::Session::defaultSession().close(handle);
    }
    void exec(const std::string& sql) {
        Query q;
        q.setSql(sql);
        q.execute();
    }
    ScratchFile file;
    engine::DatabaseHandle* handle = nullptr;
    engine::Database db{"Data_Base"};
};

TEST_F(QueryTest, NamedParametersIgnoreCaseAndEveryOccurrenceTakesOneValue) {
    Query q;
    q.addSql("select :a + :A as twice, :1 as first_param,");
    q.addSql("       ':not_a_param' as lit /* :nor_this */ -- :nor_that");
    q.addSql("  from t where n = :A");
    ASSERT_EQ(q.paramCount(), 2);
    EXPECT_EQ(q.param(0).name(), "a");
    EXPECT_EQ(q.param(1).name(), "1");
    q.paramByName("A").setFloat(1234.5);
    q.paramByName("1").setText("x");
    q.open();
    EXPECT_EQ(q.recordCount(), 1);
    EXPECT_DOUBLE_EQ(q.fieldByName("TWICE").asFloat(), 2469.0);
    EXPECT_EQ(q.fieldByName("first_param").asString(), "x");
    EXPECT_EQ(q.fieldByName("lit").asString(), ":not_a_param");
    EXPECT_EQ(errorOf([&] { q.paramByName("nope"); }), "Parameter 'nope' not found");
}

TEST_F(QueryTest, ChangingTheTextClosesAndKeepsSurvivingValues) {
    Query q;
    q.setSql("select n from t where n = :n and s = :s");
    q.paramByName("n").setFloat(1234.5);
    q.paramByName("s").setText("abc");
    q.open();
    ASSERT_TRUE(q.active());
    q.setSql("select n, s from t where n = :N or d = :d");
    EXPECT_FALSE(q.active());
    EXPECT_DOUBLE_EQ(q.paramByName("n").value().asFloat(), 1234.5);
    EXPECT_TRUE(q.paramByName("d").isNull());
    EXPECT_EQ(q.findParam("s"), nullptr);
    q.open();
    EXPECT_EQ(q.fieldByName("S").asString(), "abc");
}

TEST_F(QueryTest, FieldTypesNullsAndConversions) {
    Query q;
    q.setSql("select n, s, d, m, b from t order by rowid");
    q.open();
    struct Expect {
        const char* name;
        FieldType type;
    };
    const Expect types[] = {{"n", FieldType::Float},
                            {"s", FieldType::String},
                            {"d", FieldType::DateTime},
                            {"m", FieldType::Memo},
                            {"b", FieldType::Blob}};
    for (const auto& e : types) EXPECT_EQ(q.fieldByName(e.name).dataType(), e.type) << e.name;

    // Row 1: values.
    EXPECT_DOUBLE_EQ(q.field(0).asFloat(), 1234.5);
    EXPECT_EQ(q.field(0).asInteger(), 1235);
    EXPECT_EQ(q.field(0).asString(), "1234.5");
    engine::FormatSettings::setDecimalSeparator(',');
    EXPECT_EQ(q.field(0).displayText(), "1234,5");
    engine::FormatSettings::setDecimalSeparator('.');
    EXPECT_EQ(q.field(1).asString(), "abc");
    EXPECT_DOUBLE_EQ(q.field(2).asDateTime(), 45000.75);
    EXPECT_EQ(q.field(2).asString(), "2023-03-15 18:00:00");
    EXPECT_EQ(q.field(2).displayText(), "15/03/2023 18:00:00");
    EXPECT_EQ(q.field(3).asString(), "long text");
    EXPECT_EQ(q.field(4).asBlob(), (engine::Blob{1, 2, 255}));
    EXPECT_EQ(errorOf([&] { (void)q.field(1).asFloat(); }),
              "'abc' is not a valid floating point value");

    // Row 2: every column null; conversions of null give zero or empty.
    q.next();
    for (int i = 0; i < q.fieldCount(); ++i) EXPECT_TRUE(q.field(i).isNull()) << i;
    EXPECT_EQ(q.field(0).asFloat(), 0.0);
    EXPECT_EQ(q.field(1).asString(), "");
    EXPECT_EQ(q.field(2).asDateTime(), 0.0);
    EXPECT_TRUE(q.field(4).asBlob().empty());

    // Row 3: the empty string is null; a date without time shows no time.
    q.next();
    EXPECT_TRUE(q.field(1).isNull());
    EXPECT_TRUE(q.field(3).isNull());
    EXPECT_EQ(q.field(2).displayText(), "16/03/2023");
    EXPECT_EQ(errorOf([&] { q.fieldByName("nope"); }), "Field 'nope' not found");
}

TEST_F(QueryTest, BoundValuesOfEveryKindRoundTrip) {
    exec("create table p (n number, s varchar2(10), d date, b blob)");
    Query ins;
    ins.setSql("insert into p values (:n, :s, :d, :b)");
    ins.paramByName("n").setInteger(7);
    ins.paramByName("s").setText("");  // arrives as null
    ins.paramByName("d").setDateTime(engine::DateTime::fromCivil({2024, 2, 29, 23, 59, 59, 400}));
    ins.paramByName("b").setValue(engine::Value::fromBlob({0, 1}));
    ins.execute();
    EXPECT_EQ(ins.rowsAffected(), 1);
    Query q;
    q.setSql("select n, s, d, b, s is null as s_null from p");
    q.open();
    EXPECT_DOUBLE_EQ(q.field(0).asFloat(), 7);
    EXPECT_TRUE(q.field(1).isNull());
    EXPECT_DOUBLE_EQ(q.field(4).asFloat(), 1);
    // Dates are kept to the second.
    EXPECT_EQ(q.field(2).asString(), "2024-02-29 23:59:59");
    EXPECT_EQ(q.field(3).asBlob(), (engine::Blob{0, 1}));
}

TEST_F(QueryTest, NavigationAndCachedEdits) {
    Query q;
    q.setSql("select n from t order by rowid");
    int afterOpen = 0;
    q.setAfterOpen([&](Query& self) {
        EXPECT_TRUE(self.active());
        ++afterOpen;
    });
    q.open();
    EXPECT_EQ(afterOpen, 1);
    EXPECT_FALSE(q.eof());
    EXPECT_EQ(q.recNo(), 1);
    int rows = 0;
    for (; !q.eof(); q.next()) ++rows;
    EXPECT_EQ(rows, 3);
    EXPECT_EQ(q.recNo(), 3) << "next past the end stays on the last row";
    q.first();
    EXPECT_DOUBLE_EQ(q.field(0).asFloat(), 1234.5);
    q.last();
    EXPECT_TRUE(q.eof());
    EXPECT_DOUBLE_EQ(q.field(0).asFloat(), -2);
    q.prior();
    EXPECT_TRUE(q.field(0).isNull());
    EXPECT_TRUE(q.moveTo(1));
    EXPECT_FALSE(q.moveTo(4));

    q.field(0).setValue(engine::Value::fromFloat(99));
    EXPECT_DOUBLE_EQ(q.field(0).asFloat(), 99);
    q.open();  // the edit never reached the database
    EXPECT_DOUBLE_EQ(q.field(0).asFloat(), 1234.5);

    Query empty;
    empty.setSql("select n from t where 1 = 0");
    empty.open();
    EXPECT_TRUE(empty.eof());
    EXPECT_TRUE(empty.isEmpty());
    EXPECT_EQ(empty.recNo(), 0);
    EXPECT_TRUE(empty.field(0).isNull());
    EXPECT_EQ(errorOf([&] { empty.field(0).setValue(engine::Value::fromFloat(1)); }),
              "Dataset is empty");
}

TEST_F(QueryTest, ErrorsCarryTheServerTextAndLeaveTheQueryClosed) {
    Query q;
    q.setSql("select nope from t");
    EXPECT_EQ(errorOf([&] { q.open(); }), "ORA-00904: \"NOPE\": invalid identifier");
    EXPECT_FALSE(q.active());
    EXPECT_EQ(db.datasetCount(), 0u);
    q.setSql("delete from t where n = 1");
    EXPECT_EQ(errorOf([&] { q.open(); }), "Error creating cursor handle");
}

TEST_F(QueryTest, RowsStreamFromTheServer) {
    exec("create table d (n number)");
    for (int i = 0; i < 10; ++i) exec("insert into d values (" + std::to_string(i) + ")");
    exec("create table big (id number, name varchar2(20), v number)");
    exec(
        "insert into big select a.n + 10*b.n + 100*c.n + 1000*e.n + 10000*f.n + 100000*g.n, "
        "'row', a.n * 0.5 from d a, d b, d c, d e, d f, d g");
    Query q;
    q.setSql("select id, name, v from big order by id");
    q.open();
    EXPECT_EQ(q.rowsFetched(), 1) << "opening reads only the first row";
    for (int i = 0; i < 10; ++i) q.next();
    EXPECT_EQ(q.rowsFetched(), 11);
    EXPECT_DOUBLE_EQ(q.field(0).asFloat(), 10);
    EXPECT_EQ(q.recordCount(), 1000000);
    EXPECT_EQ(q.recNo(), 11) << "counting keeps the current row";
    q.last();
    EXPECT_DOUBLE_EQ(q.field(0).asFloat(), 999999);
}

TEST_F(QueryTest, StatementOnAnotherQueryWhileOneIsOpen) {
    Query reader;
    reader.setSql("select n from t order by rowid");
    reader.open();
    Query writer;
    writer.setSql("insert into t (n) values (5)");
    writer.execute();
    for (; !reader.eof(); reader.next()) {
    }
    Query count;
    count.setSql("select count(*) c from t");
    count.open();
    EXPECT_DOUBLE_EQ(count.field(0).asFloat(), 4);
}

}  // namespace

namespace {

// A query over `count` rows numbered from 1, made in one transaction.
void numberRows(const std::function<void(const std::string&)>& exec, int count) {
    exec("create table numbers (i number)");
    exec("begin");
    for (int i = 1; i <= count; ++i) exec("insert into numbers values (" + std::to_string(i) + ")");
    exec("commit");
}

}  // namespace

TEST_F(QueryTest, RowsKeptAcrossGrowingChunksAreFoundAgain) {
    // chunks of 16, 32, 64, ... rows: rows on both sides of every boundary up to 300,000
    const int count = 300000;
    numberRows([&](const std::string& sql) { exec(sql); }, count);
    Query q;
    q.setSql("select i from numbers order by i");
    q.open();
    double sum = 0;
    for (; !q.eof(); q.next()) sum += q.field(0).asFloat();
    EXPECT_DOUBLE_EQ(sum, 300000.0 * 300001.0 / 2);  // 1 + 2 + ... + n = n(n + 1) / 2
    std::vector<int> boundaries;
    for (int start = 0, size = 16; start < count; start += size, size = std::min(size * 2, 65536))
        boundaries.push_back(start);
    for (int start : boundaries) {
        for (int recNo : {start, start + 1, start + 2}) {
            if (recNo < 1 || recNo > count) continue;
            ASSERT_TRUE(q.moveTo(recNo));
            EXPECT_DOUBLE_EQ(q.field(0).asFloat(), recNo);
        }
        if (start > 0) {
            ASSERT_TRUE(q.moveTo(start + 1));
            q.prior();  // back over the boundary
            EXPECT_DOUBLE_EQ(q.field(0).asFloat(), start);
        }
    }
}

TEST_F(QueryTest, AUniDirectionalQueryReadsOnceAndRefusesToGoBack) {
    numberRows([&](const std::string& sql) { exec(sql); }, 1000);
    Query q;
    q.setUniDirectional(true);
    q.setSql("select i from numbers order by i");
    q.open();
    q.first();  // already there
    double sum = 0;
    for (; !q.eof(); q.next()) sum += q.field(0).asFloat();
    EXPECT_DOUBLE_EQ(sum, 1000.0 * 1001.0 / 2);
    EXPECT_DOUBLE_EQ(q.field(0).asFloat(), 1000);  // past the end: still the last row
    EXPECT_EQ(errorOf([&] { q.first(); }), "Operation not applicable");
    EXPECT_EQ(errorOf([&] { q.prior(); }), "Operation not applicable");
    EXPECT_EQ(errorOf([&] { q.moveTo(3); }), "Operation not applicable");
    EXPECT_EQ(errorOf([&] { q.setUniDirectional(false); }),
              "Cannot perform this operation on an open dataset");

    q.open();
    ASSERT_TRUE(q.moveTo(500));  // forward is fine
    EXPECT_DOUBLE_EQ(q.field(0).asFloat(), 500);
    EXPECT_FALSE(q.moveTo(2000));  // the rows on the way are read: the last one stands
    EXPECT_TRUE(q.eof());
    EXPECT_DOUBLE_EQ(q.field(0).asFloat(), 1000);
    q.open();
    EXPECT_EQ(q.recordCount(), 1000);
    EXPECT_DOUBLE_EQ(q.field(0).asFloat(), 1000);
}
