// The text handling behind the dialogs' statements.
#include "search/statement_text.h"

#include <gtest/gtest.h>

namespace {

// The plain search's re-sort: split at the first "where" and "order by", alternate the direction.
TEST(ResortedStatement, SplitsAndAlternates) {
    const struct {
        const char* text;
        const char* field;
        const char* resorted;
    } cases[] = {
        {"select a from t", "A", "select a from t order by \"A\" ASC /* ORDER ASC */"},
        {"select a from t where x = :w", "A",
         "select a from t  where x = :w order by \"A\" ASC /* ORDER ASC */"},
        {"select a from t  where x = :w order by \"A\" ASC /* ORDER ASC */", "A",
         "select a from t   where x = :w order by \"A\" DESC /* ORDER DESC */"},
        {"select a from t  where x = :w order by \"A\" DESC /* ORDER DESC */", "A",
         "select a from t   where x = :w order by \"A\" ASC /* ORDER ASC */"},
        {"select a, b from t order by \"A\" DESC /* ORDER DESC */", "B",
         "select a, b from t  order by \"B\" ASC /* ORDER ASC */"},
        // Any case; the condition runs to the end without the final line break.
        {"SELECT a FROM t\nWHERE x = 1\n", "A",
         "SELECT a FROM t\n where x = 1 order by \"A\" ASC /* ORDER ASC */"},
        // An order clause that is exactly the quoted name is dropped, not repeated.
        {"select a from t order by \"A\"", "A", "select a from t "},
        // "where" inside a name splits there too, as does one in a subquery.
        {"select somewhere_col from t", "X",
         "select some where col from t order by \"X\" ASC /* ORDER ASC */"},
        {"select * from (select a from t where a > 0 order by a) where a < 5", "A",
         "select * from (select a from t  where a > 0 order by \"A\" ASC /* ORDER ASC */"},
        // A double quote in the field name is doubled.
        {"select 1 \"a\"\"b\" from t", "a\"b",
         "select 1 \"a\"\"b\" from t order by \"a\"\"b\" ASC /* ORDER ASC */"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(search::resortedStatement(c.text, c.field), c.resorted);
    }
}

// Conditions and orders replace only their own lines, found by the last marker.
TEST(MarkerLines, ReplaceConditionAndOrder) {
    using Lines = std::vector<std::string>;
    const Lines base{"SELECT * FROM (", "select /* Clausula WHERE */ a from t", ")",
                     "/* Clausula WHERE */", "/* Clausula ORDER BY */"};
    Lines l = search::withCondition(base, "WHERE a = :Valor");
    EXPECT_EQ(l, (Lines{"SELECT * FROM (", "select /* Clausula WHERE */ a from t", ")",
                        "/* Clausula WHERE */", "WHERE a = :Valor", "/* Clausula ORDER BY */"}));
    l = search::withOrder(l, "ORDER BY \"A\"");
    l = search::withCondition(l, "WHERE a > :Valor");
    EXPECT_EQ(l, (Lines{"SELECT * FROM (", "select /* Clausula WHERE */ a from t", ")",
                        "/* Clausula WHERE */", "WHERE a > :Valor", "/* Clausula ORDER BY */",
                        "ORDER BY \"A\""}));
    l = search::withOrder(l, "ORDER BY \"B\"");
    EXPECT_EQ(l.back(), "ORDER BY \"B\"");
    EXPECT_EQ(l.size(), 7u);
    // Without markers both are added.
    EXPECT_EQ(search::withCondition(Lines{"select a from t"}, "WHERE a = 1"),
              (Lines{"select a from t", "/* Clausula WHERE */", "WHERE a = 1",
                     "/* Clausula ORDER BY */"}));
}

TEST(EscapeLike, WildcardsAndTheEscapeCharacter) {
    EXPECT_EQ(search::escapeLike("100%_a\\b'c"), "100\\%\\_a\\\\b'c");
    EXPECT_EQ(search::quoteIdentifier("a\"b"), "\"a\"\"b\"");
    EXPECT_EQ(search::trimmed(" \t x y \n"), "x y");
}

}  // namespace
