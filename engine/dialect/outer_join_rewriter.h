#pragma once

#include <vector>

#include "engine/dialect/ast.h"

namespace engine::dialect {

// Turns the server's outer-join markers into joins SQLite accepts, with the meaning of current
// server releases:
// - every condition of the WHERE clause (split at AND) that holds a marker belongs to the one
//   table the marker is on (the outer table); it goes into that table's ON clause, with the
//   conditions comparing it with constants or expressions;
// - the tables compared unmarked in those conditions are the outer table's preserved side (one
//   or several); the outer table is left-joined after all of them, whatever order the FROM
//   clause wrote them in (chains a(+) = b, b(+) = c included);
// - conditions without a marker stay in WHERE, applied after the joins (so `b.x is null` on an
//   outer table is the anti-join it is on the server).
// Refusals, with the server's texts: markers on two tables in one condition (ORA-01468), two
// tables outer-joined to each other (ORA-01416), a marker under OR or IN (ORA-01719), beside a
// subquery (ORA-01799), on a correlated column (ORA-01705) or in a block with ANSI joins
// (ORA-25156).
class OuterJoinRewriter {
public:
    static void rewrite(QueryBlock& qb);
    static void splitConjuncts(ExprPtr e, std::vector<ExprPtr>& out);
    static ExprPtr joinConjuncts(std::vector<ExprPtr> conjuncts);
};

}  // namespace engine::dialect
