// Placeholders are numbered as the printer writes them (?N takes the N-th binding), so that the
// parts of an expression may be written in any order or twice, and no text of the statement is
// mistaken for a placeholder.
#include <gtest/gtest.h>

#include "tests/dialect/dialect_harness.h"

using namespace dialect_test;

namespace {

TEST(Placeholders, NumberedAsWrittenAndNeverReadFromTheText) {
    Db db;
    // DECODE writes its subject once per branch: :s three times, :r once
    const std::string sql =
        "select decode(:s, 1, 'one', 2, 'two', :r) x, :r || '\x01' || '\x02' || :s y from dual";
    const auto t = engine::dialect::OracleTranslator::translateUncached(sql, db.handle());
    ASSERT_EQ(t.steps.size(), 1u);
    const auto& step = t.steps[0];
    // every binding has its ?N in the text; the subject's are the same name each time
    ASSERT_EQ(step.bindings.size(), 5u) << step.sql;
    for (std::size_t n = 1; n <= step.bindings.size(); ++n)
        EXPECT_NE(step.sql.find("?" + std::to_string(n)), std::string::npos)
            << n << ": " << step.sql;
    EXPECT_EQ(step.bindings[0].paramName, "S");
    // the characters that once marked placeholders stay text
    const auto r = db.run(sql, {param("S", num(2)), param("R", txt("other"))});
    ASSERT_EQ(r.rows.size(), 1u);
    EXPECT_EQ(r.rows[0][0], "two");
    EXPECT_EQ(r.rows[0][1],
              "other\x01\x02"
              "2");
    const auto r2 = db.run(sql, {param("S", num(5)), param("R", txt("z"))});
    EXPECT_EQ(r2.rows[0][0], "z");
}

}  // namespace
