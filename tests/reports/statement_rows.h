/*
 * Compares an open engine::Query against expected rows written as variant cells. cellMatches
 * checks one field: Null needs a null field, a number must lie within 1e-6 of asFloat, and a text
 * must equal asString. A null field fails any expectation that is not Null. expectRows walks the
 * query from first to eof, checks the named columns of each row in order, and reports extra or
 * missing rows.
 */
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <variant>
#include <vector>

#include "engine/query.h"

// Expected cells of a statement's rows: null, a number (compared to 1e-6) or a text.
struct Null {};
using Cell = std::variant<Null, double, std::string>;
using Row = std::vector<Cell>;

inline ::testing::AssertionResult cellMatches(const engine::Field& field, const Cell& expected) {
    if (std::holds_alternative<Null>(expected)) {
        if (field.isNull()) return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure()
               << field.fieldName() << " is " << field.asString() << ", expected null";
    }
    // Nulls are caught before the number and text checks, so asFloat and asString are only
    // compared on fields that hold a value.
    if (field.isNull()) return ::testing::AssertionFailure() << field.fieldName() << " is null";
    if (const double* number = std::get_if<double>(&expected)) {
        if (std::fabs(field.asFloat() - *number) <= 1e-6) return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure()
               << field.fieldName() << " is " << field.asString() << ", expected " << *number;
    }
    const std::string& text = std::get<std::string>(expected);
    if (field.asString() == text) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << field.fieldName() << " is '" << field.asString() << "', expected '" << text << "'";
}

// Every row of an open query against `rows`, the columns named in `columns` (in that order).
inline void expectRows(engine::Query& q, const std::vector<const char*>& columns,
                       const std::vector<Row>& rows) {
    std::size_t n = 0;
    for (q.first(); !q.eof(); q.next(), ++n) {
        if (n >= rows.size()) {
            ADD_FAILURE() << "more rows than expected: row " << n + 1;
            // An extra row is reported but still counted, so the final count check shows how many
            // rows there were in all.
            continue;
        }
        for (std::size_t c = 0; c < columns.size(); ++c) {
            // at(c) throws if an expected row has fewer cells than there are columns, rather than
            // reading past its end.
            EXPECT_TRUE(cellMatches(q.fieldByName(columns[c]), rows[n].at(c))) << "row " << n + 1;
        }
    }
    // Also catches a query that returns fewer rows than expected, which the loop alone would pass
    // over.
    EXPECT_EQ(n, rows.size()) << "rows";
}
