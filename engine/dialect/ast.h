#pragma once

// Syntax tree of the server's dialect. The parser builds it; the binder annotates it (sources of
// column references, types, routines) and rewrites it (outer-join markers into joins); the printer
// writes SQLite SQL from it.

#include <memory>
#include <string>
#include <vector>

namespace engine {
struct RoutineDef;
}

namespace engine::dialect {

struct FunctionDef;

// The server's type of a value, as far as the statement tells it.
enum class SqlType { Unknown, Number, Text, Date, Clob, Blob };

struct Name {
    std::string text;  // unquoted names in capitals, quoted ones as written
    bool quoted = false;
};

struct Expr;
struct Select;
struct TableRef;
using ExprPtr = std::unique_ptr<Expr>;
using SelectPtr = std::unique_ptr<Select>;
using TableRefPtr = std::unique_ptr<TableRef>;

struct OrderItem {
    ExprPtr expr;
    bool desc = false;
    int nulls = 0;  // 0 as the server defaults, 1 NULLS FIRST, 2 NULLS LAST
};

struct WindowSpec {
    std::vector<ExprPtr> partition;
    std::vector<OrderItem> order;
    std::string frame;  // ROWS/RANGE clause, already in SQLite syntax
};

struct Expr {
    Expr() = default;
    ~Expr();
    Expr(Expr&&) = default;
    Expr& operator=(Expr&&) = default;

    enum class Kind {
        Null,
        Number,
        String,
        Bind,
        Column,    // names: [schema.]table.column or column
        Function,  // names: routine or built-in; args; over
        Unary,     // op "-", "+", "NOT", "PRIOR"
        Binary,    // op + - * / || = <> < <= > >= AND OR
        Case,      // operand (simple CASE), args: when/then pairs, elseExpr
        Subquery,  // scalar subquery
        Exists,
        InList,    // args[0] IN (args[1..])
        InSelect,  // args[0] IN (select); args may hold several left operands in a row
        Between,   // args[0] BETWEEN args[1] AND args[2]
        Like,      // args[0] LIKE args[1] [ESCAPE args[2]]
        IsNull,    // args[0] IS [NOT] NULL
        Row,       // (a, b) list on the left of IN
        Rownum,
        Rowid,  // qualified by source
        Sysdate,
        User,
    };
    Kind kind = Kind::Null;
    std::string op;           // operator, literal text, bind name
    std::vector<Name> names;  // column or function name parts
    std::vector<ExprPtr> args;
    ExprPtr operand;   // simple CASE operand
    ExprPtr elseExpr;  // CASE ... ELSE
    SelectPtr select;  // subquery
    std::unique_ptr<WindowSpec> over;
    bool negated = false;      // NOT IN, NOT LIKE, NOT BETWEEN, IS NOT NULL, NOT EXISTS
    bool outerMarker = false;  // column written with (+)
    bool distinct = false;     // aggregate DISTINCT
    bool starArg = false;      // COUNT(*)
    bool parenthesized = false;
    int pos = 0;
    int end = 0;

    // Set by the binder.
    SqlType type = SqlType::Unknown;
    TableRef* source = nullptr;             // column: the FROM item it reads
    std::string physical;                   // column: the name SQLite knows
    const RoutineDef* routine = nullptr;    // function: server routine
    const FunctionDef* function = nullptr;  // function: one of the dialect's function table
    bool aggregate = false;                 // function: an aggregate without OVER
    bool blankPadded = false;  // CHAR data, a text literal or USER: compared blank-padded
    int outputRef = -1;        // ORDER BY item naming a result column (0-based)
};

struct SelectItem {
    ExprPtr expr;  // null for * and t.*
    Name alias;
    bool hasAlias = false;
    bool star = false;
    std::vector<Name> starQualifier;  // t.* or schema.table.*
    std::string text;                 // source text, for the server's default column name
};

// A column that a FROM item offers.
struct SourceColumn {
    std::string name;      // as the server names it (capitals unless quoted)
    std::string physical;  // as SQLite knows it
    SqlType type = SqlType::Unknown;
    int precision = 0;  // NUMBER(p,s) of a table column; 0 when not declared
    int scale = 0;
    int length = 0;            // VARCHAR2(n) / CHAR(n) of a table column; 0 when not declared
    bool blankPadded = false;  // CHAR(n): stored padded to n, compared blank-padded
    std::string param{};       // a result column that is a bare bind variable: its name
};

struct TableRef {
    enum class Kind { Table, Dual, Subquery, TableFunction, Join };
    Kind kind = Kind::Table;
    std::vector<Name> name;  // [schema.]table
    SelectPtr select;        // subquery
    ExprPtr function;        // table(routine(...))
    // Join
    std::string joinType;  // INNER, LEFT, RIGHT, FULL, CROSS
    TableRefPtr left;
    TableRefPtr right;
    ExprPtr on;
    std::vector<Name> usingColumns;
    bool fromMarkers = false;  // made by the outer-join rewrite
    Name alias;
    bool hasAlias = false;
    int pos = 0;

    // Set by the binder.
    std::string physical;  // SQLite table name or table-function module
    std::string sqlAlias;  // alias in the translated statement
    std::vector<SourceColumn> columns;
};

struct QueryBlock {
    bool distinct = false;
    std::vector<SelectItem> items;
    std::vector<TableRefPtr> from;
    ExprPtr where;
    std::vector<ExprPtr> groupBy;
    ExprPtr having;
    // Set by the binder: the ROWNUM conditions of the WHERE clause (ROWNUM <op> value, the
    // value free of columns), which keep the first rows that pass the other conditions.
    std::vector<std::pair<std::string, ExprPtr>> rownumConditions;
    bool grouped = false;              // GROUP BY or an aggregate: one row per group
    bool nestedAggregates = false;     // MAX(COUNT(*)): aggregates over the groups' aggregates
    std::vector<SourceColumn> output;  // set by the binder
};

struct Select {
    Select() = default;
    ~Select();
    Select(Select&&) = default;
    Select& operator=(Select&&) = default;

    std::unique_ptr<QueryBlock> block;  // a leaf
    std::string setOp;                  // UNION, UNION ALL, MINUS, INTERSECT
    SelectPtr left;
    SelectPtr right;
    std::vector<OrderItem> orderBy;
    bool parenthesized = false;
    std::vector<SourceColumn> output;  // set by the binder
};

// Long chains (a + b + ..., a OR b OR ..., UNION ALL branches) nest on their first operand as
// deep as the chain is long: they are taken apart here with a list instead of by recursion.
inline Expr::~Expr() {
    if (args.empty()) return;
    std::vector<ExprPtr> pending;
    for (auto& a : args)
        if (a) pending.push_back(std::move(a));
    while (!pending.empty()) {
        ExprPtr e = std::move(pending.back());
        pending.pop_back();
        for (auto& a : e->args)
            if (a) pending.push_back(std::move(a));
    }
}

inline Select::~Select() {
    if (!left && !right) return;
    std::vector<SelectPtr> pending;
    if (left) pending.push_back(std::move(left));
    if (right) pending.push_back(std::move(right));
    while (!pending.empty()) {
        SelectPtr s = std::move(pending.back());
        pending.pop_back();
        if (s->left) pending.push_back(std::move(s->left));
        if (s->right) pending.push_back(std::move(s->right));
    }
}

struct ColumnDefinition {
    Name name;
    std::string typeName;  // e.g. NUMBER(15,2), VARCHAR2(60), DATE
    ExprPtr defaultValue;
    bool notNull = false;
    bool primaryKey = false;
    bool unique = false;
};

// Also what a column's own constraint clauses say (the parser moves them here).
struct TableConstraint {
    std::string kind;  // PRIMARY KEY, UNIQUE, FOREIGN KEY, CHECK
    Name name;
    std::vector<Name> columns;
    std::vector<Name> references;
    std::vector<Name> referencesColumns;
    ExprPtr check;
    bool onDeleteCascade = false;
    bool onDeleteSetNull = false;
};

struct Statement {
    enum class Kind {
        Select,
        Insert,
        Update,
        Delete,
        CreateTable,
        CreateIndex,
        DropTable,
        DropIndex,
        Block,
        Call,  // a routine call inside a block
        Null,  // NULL; inside a block
        SetRole,
        Commit,
        Rollback,
    };
    Kind kind = Kind::Select;
    SelectPtr select;           // SELECT, INSERT ... SELECT, CREATE TABLE ... AS SELECT
    TableRefPtr table;          // target of DML / DDL
    std::vector<Name> columns;  // INSERT column list, index columns
    std::vector<std::vector<ExprPtr>> values;           // INSERT VALUES rows
    std::vector<std::pair<Name, ExprPtr>> assignments;  // UPDATE SET
    ExprPtr where;
    std::vector<ColumnDefinition> columnDefs;
    std::vector<TableConstraint> constraints;
    std::vector<Name> indexName;
    bool unique = false;
    bool ifExists = false;
    std::vector<std::unique_ptr<Statement>> body;  // block
    ExprPtr call;                                  // Call
    std::string role;                              // SET ROLE
    std::string password;                          // SET ROLE ... IDENTIFIED BY
    std::string passwordBind;                      // ... IDENTIFIED BY :name
    std::vector<OrderItem> indexColumns;
};

}  // namespace engine::dialect
