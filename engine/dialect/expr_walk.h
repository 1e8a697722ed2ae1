#pragma once

#include <vector>

#include "engine/dialect/ast.h"

namespace engine::dialect {

// Walks over syntax trees without recursion (statements may hold long chains of operands).
class ExprWalk {
public:
    // The nodes directly under an expression within its query block: arguments, CASE parts,
    // the window of an analytic function; subqueries are not entered.
    static void pushChildren(const Expr& e, std::vector<const Expr*>& out);

    // The first node of `root` (itself included, subqueries not entered) that satisfies `pred`.
    template <typename P>
    static const Expr* find(const Expr& root, P pred) {
        std::vector<const Expr*> stack{&root};
        while (!stack.empty()) {
            const Expr* e = stack.back();
            stack.pop_back();
            if (pred(*e)) return e;
            pushChildren(*e, stack);
        }
        return nullptr;
    }

    // Every column (or ROWID) reference that reads one of `sources`, under `root` at any depth
    // (subqueries included).
    static std::vector<const Expr*> columnsReading(const Expr& root,
                                                   const std::vector<const TableRef*>& sources);
    static std::vector<const Expr*> columnsReading(const Select& root,
                                                   const std::vector<const TableRef*>& sources);

    // The FROM items a block reads rows from (joins taken apart).
    static std::vector<const TableRef*> leaves(const QueryBlock& qb);
};

}  // namespace engine::dialect
