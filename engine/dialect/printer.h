#pragma once

#include <initializer_list>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/dialect/ast.h"
#include "engine/sqlite/statement_translator.h"

namespace engine::dialect {

// What a printer writes: steps of SQL run in order (the last may return rows), each with the
// bindings of its numbered placeholders and the result columns as the server reports them.
using PrintedStatement = sqlite::TranslatedStatement;

// A conversion the server makes by itself, which each target writes its own way.
enum class Conversion {
    TextToNumber,  // text (or a bind) read as a number
    TextToDate,    // text read as a date with the session's format; dates pass
    NumberToText,  // a number written as TO_CHAR writes it without a format
    DateToText,    // a date written with the session's format
};

// Writes a bound syntax tree as SQL of one database: one function per kind of statement, the
// walk over queries and expressions, and what the server means by them (conversions, blank-
// padded comparisons, ROWNUM, single-row subqueries, checks on storing) are here, once. What a
// database writes its own way are the virtual functions below: a target implements them, and
// writes the dialect's functions from its slot of the function table (FunctionDef). SqlitePrinter
// is the embedded database's target.
//
// Files: printer.cpp (steps, placeholders), printer_statements.cpp, printer_queries.cpp,
// printer_expressions.cpp.
class Printer {
public:
    virtual ~Printer() = default;
    // Throws DatabaseError for what has no translation.
    PrintedStatement statement(const Statement& st);

    // "name" with inner quotes doubled.
    static std::string quoteIdentifier(const std::string& s);
    // The server's type name of a column that a query's result column of type `t` creates.
    static std::string declaredType(SqlType t);

protected:
    // ---- what each target writes its own way

    // The n-th placeholder of a step (from 1).
    virtual std::string placeholderText(std::size_t n) const = 0;
    // A text literal.
    virtual std::string textLiteral(const std::string& s) const = 0;
    // The function that runs a server routine (`SCHEMA.NAME`).
    virtual std::string routineName(const std::string& qualifiedName) const = 0;
    // A call of one of the dialect's functions (call.function), as the target's slot of the
    // function table writes it.
    virtual std::string builtinCall(const Expr& call) = 0;
    virtual std::string converted(Conversion c, const std::string& value) const = 0;
    // What follows an operand of a comparison of text with blank-padded semantics.
    virtual std::string paddedCollation() const = 0;
    // terms[0] ops[1] terms[1] ops[2] ... left to right, exact on decimal amounts, a division by
    // zero refused (ORA-01476); ops[0] is the sign of terms[0] ('+' or '-'), or '*' before a
    // product.
    virtual std::string arithmetic(std::string ops, std::vector<std::string> terms) const = 0;
    // a || b || ...: nulls add nothing.
    virtual std::string concatenation(std::vector<std::string> parts) const = 0;
    // A date that arithmetic moved: within the server's calendar (ORA-01841).
    virtual std::string validDate(const std::string& value) const = 0;
    // The value of a scalar subquery of one column: more than one row is ORA-01427.
    virtual std::string singleRow(const std::string& column, const std::string& select) const = 0;
    virtual std::string sysdate() const = 0;
    virtual std::string currentUser() const = 0;
    virtual std::string rownum() const = 0;
    virtual std::string rowid(const std::string& quotedAlias) const = 0;
    // The number of rows a block's ROWNUM conditions keep (the most that the first of them to
    // fail lets through).
    virtual std::string rownumLimit(const QueryBlock& qb) = 0;
    // What follows a block's text to keep at most `count` rows, before what reads the block sorts
    // or groups them.
    virtual std::string rowLimit(const std::string& count) const = 0;
    // What follows a FROM subquery's text so that it is computed once per row, not merged into the
    // query that reads it (a routine's value used twice).
    virtual std::string computedApart() const = 0;
    // A value stored into a column: checked against its declared size. `quotedName` is the
    // column as the server names it in its messages ("SCHEMA"."TABLE"."COLUMN").
    virtual std::string stored(const std::string& value, const SourceColumn& column,
                               const std::string& quotedName) const = 0;
    // The declared type of a new column of the server's type name (NUMBER(15,2), VARCHAR2(60)).
    virtual std::string columnType(const std::string& serverType) const = 0;
    // A step that does nothing (a block ending in a query, SET ROLE's second step).
    virtual std::string noOperation() const = 0;
    // COMMIT or ROLLBACK; no operation when no transaction is open.
    virtual std::string transactionEnd(bool commit) = 0;

    // ---- the walk, for the targets' writers

    // The placeholder of a value or a parameter of the caller.
    std::string placeholder(sqlite::Binding binding);
    std::string expr(const Expr& e);
    std::string args(const Expr& e, std::size_t from = 0);
    std::string window(const WindowSpec& w);
    std::string orderItem(const OrderItem& o);
    std::string select(const Select& s);
    // An operand compared with a value of type `other`.
    std::string coerced(const Expr& e, SqlType other);
    // A value converted to type `t` as the server converts it implicitly.
    std::string convertedTo(const Expr& x, SqlType t);
    std::string numeric(const Expr& e);

private:
    // statements: printer_statements.cpp
    void statementSteps(const Statement& st, PrintedStatement& out);
    void addStep(PrintedStatement& out, std::string sql, std::vector<ColumnInfo> columns = {});
    void printSelect(const Statement& st, PrintedStatement& out);
    void printInsert(const Statement& st, PrintedStatement& out);
    void printUpdate(const Statement& st, PrintedStatement& out);
    void printDelete(const Statement& st, PrintedStatement& out);
    void printCreateTable(const Statement& st, PrintedStatement& out);
    void printCreateIndex(const Statement& st, PrintedStatement& out);
    void printDropTable(const Statement& st, PrintedStatement& out);
    void printDropIndex(const Statement& st, PrintedStatement& out);
    void printBlock(const Statement& st, PrintedStatement& out);
    void printCall(const Statement& st, PrintedStatement& out);
    void printSetRole(const Statement& st, PrintedStatement& out);
    std::string createTable(const Statement& st);
    std::string insertSelect(const std::string& table,
                             const std::vector<const SourceColumn*>& targets, const Select& rows);
    std::string assigned(const Expr& e, const SourceColumn& column, const std::string& table);

    // queries: printer_queries.cpp
    std::string branch(const Select& s);
    std::string block(const QueryBlock& qb, const std::vector<OrderItem>* orderBy);
    std::string tableRef(const TableRef& t);
    bool computedOnce(const TableRef& t) const;

    // expressions: printer_expressions.cpp
    std::string binary(const Expr& e);
    std::string function(const Expr& e);
    static bool blankPadded(std::initializer_list<const Expr*> operands);
    static bool blankPadded(const std::vector<const Expr*>& operands);

    std::vector<sqlite::Binding> bindings_;
    // Expressions printed as a name: columns of a block read through the subquery that keeps
    // its first rows, arguments of outer aggregates read from the groups' row
    std::unordered_map<const Expr*, std::string> substitutes_;
    int blockCounter_ = 0;
    std::set<const TableRef*> computedOnce_;  // FROM subqueries kept apart from their readers
};

}  // namespace engine::dialect
