#pragma once

#include <initializer_list>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/dialect/ast.h"
#include "engine/sqlite/statement_translator.h"

struct sqlite3;

namespace engine::dialect {

// Writes SQLite SQL from a bound syntax tree: one or more steps with their placeholders and
// result columns. The dialect's semantics that SQLite lacks are calls of the functions that
// SqlFunctions installs (ctb_*): the empty string as null, || ignoring nulls, decimal amounts,
// division refusing zero, single-row subqueries, the server's conversions.
class SqlitePrinter {
public:
    explicit SqlitePrinter(sqlite3* db) : db_(db) {}
    // Throws DatabaseError for what has no translation.
    sqlite::TranslatedStatement statement(const Statement& st);

    static std::string quoteIdentifier(const std::string& s);
    static std::string quoteString(const std::string& s);
    static std::string routineFunctionName(const std::string& qualifiedName);

    // The writers of the function table's custom SQLite writings (FunctionDef::sqlite).
    static std::string writeNvl(SqlitePrinter& p, const Expr& call);
    static std::string writeNvl2(SqlitePrinter& p, const Expr& call);
    static std::string writeCoalesce(SqlitePrinter& p, const Expr& call);
    static std::string writeDecode(SqlitePrinter& p, const Expr& call);
    static std::string writeToChar(SqlitePrinter& p, const Expr& call);
    static std::string writeTrim(SqlitePrinter& p, const Expr& call);
    static std::string writeGreatest(SqlitePrinter& p, const Expr& call);
    static std::string writeLeast(SqlitePrinter& p, const Expr& call);
    static std::string writeCast(SqlitePrinter& p, const Expr& call);
    static std::string writeExtract(SqlitePrinter& p, const Expr& call);
    static std::string writeSum(SqlitePrinter& p, const Expr& call);
    static std::string writeAvg(SqlitePrinter& p, const Expr& call);
    static std::string writeCount(SqlitePrinter& p, const Expr& call);
    static std::string writeNtile(SqlitePrinter& p, const Expr& call);

private:
    void addStep(sqlite::TranslatedStatement& out, std::string sql,
                 std::vector<ColumnInfo> columns = {});
    void statementSteps(const Statement& st, sqlite::TranslatedStatement& out, bool inBlock);
    std::string select(const Select& s);
    std::string branch(const Select& s);
    std::string block(const QueryBlock& qb, const std::vector<OrderItem>* orderBy);
    std::string rownumLimit(const QueryBlock& qb);
    std::string tableRef(const TableRef& t);
    bool computedOnce(const TableRef& t) const;
    std::string orderItem(const OrderItem& o, const QueryBlock* qb);
    std::string expr(const Expr& e);
    std::string binary(const Expr& e);
    std::string numeric(const Expr& e);
    std::string function(const Expr& e);
    std::string called(const char* name, const Expr& e);
    std::string greatestOrLeast(const char* name, const Expr& e);
    std::string window(const WindowSpec& w);
    std::string args(const Expr& e, std::size_t from = 0);
    std::string coerced(const Expr& e, SqlType other);
    std::string convertedTo(const Expr& x, SqlType t);
    static bool blankPadded(std::initializer_list<const Expr*> operands);
    static bool blankPadded(const std::vector<const Expr*>& operands);
    std::string assigned(const Expr& e, const SourceColumn& column, const std::string& table);
    std::string createTable(const Statement& st);
    static std::string declaredType(SqlType t);
    std::string insertSelect(const std::string& table,
                             const std::vector<const SourceColumn*>& targets, const Select& rows);
    std::string placeholder(sqlite::Binding binding);

    sqlite3* db_;
    std::vector<sqlite::Binding> bindings_;
    // Expressions printed as a name: columns of a block read through the subquery that keeps
    // its first rows, arguments of outer aggregates read from the groups' row
    std::unordered_map<const Expr*, std::string> substitutes_;
    int blockCounter_ = 0;
    std::set<const TableRef*> computedOnce_;  // FROM subqueries kept apart from their readers
};

}  // namespace engine::dialect
