// How deep a statement may nest: past the limit the parser refuses the text in the server's words
// and the connection goes on translating; the limit counts nesting, never length, so long but
// shallow statements (the module's reports are) parse whatever their size.

#include <gtest/gtest.h>

#include <string>

#include "tests/common/error_of.h"
#include "tests/dialect/dialect_harness.h"

using namespace dialect_test;

namespace {

const char* const kTooDeep = "ORA-00600: internal error code, arguments: [nesting too deep]";

std::string repeat(const std::string& piece, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) out += piece;
    return out;
}

// `open` n times, then `middle`, then `close` n times.
std::string nested(const std::string& open, const std::string& middle, const std::string& close,
                   int n) {
    return repeat(open, n) + middle + repeat(close, n);
}

// `piece` n times, `separator` between.
std::string joined(const std::string& piece, const std::string& separator, int n) {
    std::string out = piece;
    for (int i = 1; i < n; ++i) out += separator + piece;
    return out;
}

struct DeepCase {
    const char* name;
    std::string sql;
};

// Each kind of nesting the parser counts, well past the limit.
const DeepCase kTooDeepCases[] = {
    {"parentheses", "select " + nested("(", "1", ")", 250) + " from dual"},
    {"signs", "select " + repeat("- ", 250) + "1 from dual"},
    {"NOT", "select 1 from dual where " + repeat("not ", 250) + "1 = 1"},
    {"subqueries in FROM", "select * from " + nested("(select * from ", "dual", ")", 250)},
    {"scalar subqueries", "select " + nested("(select ", "1", " from dual)", 150) + " from dual"},
    {"parenthesised queries", nested("(", "select 1 from dual", ")", 250)},
    {"joins", "select 1 from dual d0" +
                  [] {
                      std::string joins;
                      for (int i = 1; i <= 250; ++i)
                          joins += " join dual d" + std::to_string(i) + " on 1 = 1";
                      return joins;
                  }()},
};

TEST(ParserDepth, RefusesOverDeepTextsAndTheNextStatementTranslates) {
    Db db;
    for (const auto& c : kTooDeepCases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(errorOf([&] { db.run(c.sql); }), kTooDeep);
        // the refusal leaves nothing behind: the same connection goes on
        const auto r = db.run("select 1 + 1 from dual where not (1 = 2)");
        ASSERT_EQ(r.rows.size(), 1u);
        EXPECT_EQ(r.rows[0][0], "2");
    }
}

// The limit sits between 198 and 199 parentheses around a select item: the query and the item's
// expression count two levels, each parenthesis one more, 200 at most.
TEST(ParserDepth, LimitFallsBetweenTwoNestingLevels) {
    Db db;
    const auto r = db.run("select " + nested("(", "7", ")", 198) + " from dual");
    ASSERT_EQ(r.rows.size(), 1u);
    EXPECT_EQ(r.rows[0][0], "7");
    EXPECT_EQ(errorOf([&] { db.run("select " + nested("(", "7", ")", 199) + " from dual"); }),
              kTooDeep);
}

// Many levels one after the other, each closed before the next opens: every kind of level is
// given back when it ends, so a few hundred of them never add up to the limit.
const DeepCase kWideCases[] = {
    {"select items with signs", "select " + joined("-(-1)", ", ", 300) + " from dual"},
    {"NOT conditions", "select 1 from dual where " + joined("not 1 = 2", " and ", 300)},
    {"EXISTS subqueries",
     "select 1 from dual where " + joined("exists (select 1 from dual)", " and ", 250)},
    {"set operations", joined("select 1 from dual", " union ", 250)},
};

TEST(ParserDepth, WideButShallowStatementsRun) {
    Db db;
    for (const auto& c : kWideCases) {
        SCOPED_TRACE(c.name);
        Result r;
        ASSERT_EQ(errorOf([&] { r = db.run(c.sql); }), "(no error)");
        ASSERT_EQ(r.rows.size(), 1u);
        // -(-1) is 1; the other three select the constant 1 in one row (the union merges
        // its 250 equal rows)
        EXPECT_EQ(r.rows[0][0], "1");
    }
}

}  // namespace
