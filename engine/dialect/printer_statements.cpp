/*
 * Writes each kind of bound statement as one or more SQL steps, appended to a PrintedStatement
 * through addStep. statementSteps chooses the printer by kind and calls itself for the statements
 * inside a block. Queries carry column descriptions, while other steps carry only SQL. Values
 * stored into table columns by INSERT, UPDATE or a query that fills a new table pass through
 * assigned() for conversion and size checks. INSERT ... SELECT and CREATE TABLE ... AS SELECT
 * share insertSelect(), and count mismatches, calls of non-procedures, a missing SET ROLE routine
 * and binds in a table definition are raised as server errors.
 */
#include "engine/dialect/binder.h"
#include "engine/dialect/catalog.h"
#include "engine/dialect/printer.h"
#include "engine/routine_registry.h"
#include "engine/server_errors.h"
#include "engine/text_rules.h"

namespace engine::dialect {

// One function per kind of statement.
void Printer::statementSteps(const Statement& st, PrintedStatement& out) {
    using K = Statement::Kind;
    switch (st.kind) {
        case K::Select:
            return printSelect(st, out);
        case K::Insert:
            return printInsert(st, out);
        case K::Update:
            return printUpdate(st, out);
        case K::Delete:
            return printDelete(st, out);
        case K::CreateTable:
            return printCreateTable(st, out);
        case K::CreateIndex:
            return printCreateIndex(st, out);
        case K::DropTable:
            return printDropTable(st, out);
        case K::DropIndex:
            return printDropIndex(st, out);
        case K::Block:
            return printBlock(st, out);
        case K::Call:
            return printCall(st, out);
        case K::Null:
            return;
        case K::SetRole:
            return printSetRole(st, out);
        case K::Commit:
        case K::Rollback:
            // COMMIT and ROLLBACK share transactionEnd, which a flag tells apart.
            addStep(out, transactionEnd(st.kind == K::Commit));
            return;
    }
}

void Printer::printSelect(const Statement& st, PrintedStatement& out) {
    std::string sql = select(*st.select);
    std::vector<ColumnInfo> cols;
    // Builds one column description per output column, in select-list order, typed through
    // Catalog::fieldType.
    for (const auto& c : st.select->output)
        cols.push_back(ColumnInfo{c.name, Catalog::fieldType(c.type), c.param});
    addStep(out, std::move(sql), std::move(cols));
}

void Printer::printInsert(const Statement& st, PrintedStatement& out) {
    const TableRef& t = *st.table;
    std::vector<const SourceColumn*> targets;
    // Without a column list, every table column is a target in the table's own order. With a list,
    // targets follow the list's order, and each name is matched against the table's columns.
    if (st.columns.empty()) {
        for (const auto& c : t.columns) targets.push_back(&c);
    } else {
        for (const auto& n : st.columns)
            for (const auto& c : t.columns)
                if (c.name == n.text) targets.push_back(&c);
    }
    if (st.select) {
        if (st.select->output.size() > targets.size())
            ServerErrors::raise(ServerError::TooManyValues);
        if (st.select->output.size() < targets.size())
            ServerErrors::raise(ServerError::NotEnoughValues);
        addStep(out, insertSelect(t.physical, targets, *st.select));
        return;
    }
    std::string sql = "INSERT INTO " + quoteIdentifier(t.physical) + " (";
    for (std::size_t i = 0; i < targets.size(); ++i)
        sql += (i ? ", " : "") + quoteIdentifier(targets[i]->physical);
    sql += ") ";
    // Only the first VALUES row is printed, and its size is checked against the targets the same
    // way a query's is.
    const auto& row = st.values.front();
    if (row.size() > targets.size()) ServerErrors::raise(ServerError::TooManyValues);
    if (row.size() < targets.size()) ServerErrors::raise(ServerError::NotEnoughValues);
    sql += "VALUES (";
    for (std::size_t i = 0; i < row.size(); ++i)
        sql += (i ? ", " : "") + assigned(*row[i], *targets[i], t.physical);
    sql += ")";
    addStep(out, std::move(sql));
}

void Printer::printUpdate(const Statement& st, PrintedStatement& out) {
    const TableRef& t = *st.table;
    std::string sql =
        "UPDATE " + quoteIdentifier(t.physical) + " AS " + quoteIdentifier(t.sqlAlias) + " SET ";
    bool first = true;
    for (const auto& [name, e] : st.assignments) {
        const SourceColumn* col = nullptr;
        // The column is matched by its source name, with the last match winning, and the value
        // goes through assigned() just as an INSERT value does.
        for (const auto& c : t.columns)
            if (c.name == name.text) col = &c;
        sql += (first ? "" : ", ") + quoteIdentifier(col->physical) + " = " +
               assigned(*e, *col, t.physical);
        first = false;
    }
    if (st.where) sql += " WHERE " + expr(*st.where);
    addStep(out, std::move(sql));
}

void Printer::printDelete(const Statement& st, PrintedStatement& out) {
    const TableRef& t = *st.table;
    std::string sql =
        "DELETE FROM " + quoteIdentifier(t.physical) + " AS " + quoteIdentifier(t.sqlAlias);
    if (st.where) sql += " WHERE " + expr(*st.where);
    addStep(out, std::move(sql));
}

void Printer::printCreateTable(const Statement& st, PrintedStatement& out) {
    // The table is created first, and for AS SELECT a second step fills it.
    addStep(out, createTable(st));
    if (!st.select) return;
    // the rows go in as into any table of those columns
    std::vector<SourceColumn> columns;
    // These columns mirror what createTable() writes, with lower-case names and each output's
    // declared type, so assigned() converts and checks against the new table's columns.
    for (const auto& c : st.select->output)
        columns.push_back(
            Catalog::declaredColumn(c.name, lowerAscii(c.name), declaredType(c.type)));
    std::vector<const SourceColumn*> targets;
    // Pointers are taken only after columns is complete, since a push_back may move its elements.
    for (const auto& c : columns) targets.push_back(&c);
    // The table is named through Binder::physicalName here as in createTable(), so both steps
    // reach the same table.
    addStep(out, insertSelect(Binder::physicalName(st.table->name), targets, *st.select));
}

void Printer::printCreateIndex(const Statement& st, PrintedStatement& out) {
    std::string sql = std::string("CREATE ") + (st.unique ? "UNIQUE " : "") + "INDEX " +
                      quoteIdentifier(Binder::physicalName(st.indexName)) + " ON " +
                      quoteIdentifier(st.table->physical) + " (";
    for (std::size_t i = 0; i < st.indexColumns.size(); ++i)
        sql += (i ? ", " : "") + quoteIdentifier(st.indexColumns[i].expr->physical) +
               (st.indexColumns[i].desc ? " DESC" : "");
    addStep(out, sql + ")");
}

void Printer::printDropTable(const Statement& st, PrintedStatement& out) {
    addStep(out, "DROP TABLE " + quoteIdentifier(Binder::physicalName(st.table->name)));
}

void Printer::printDropIndex(const Statement& st, PrintedStatement& out) {
    addStep(out, "DROP INDEX " + quoteIdentifier(Binder::physicalName(st.indexName)));
}

// BEGIN ... END: its statements' steps; a block returns no rows.
void Printer::printBlock(const Statement& st, PrintedStatement& out) {
    for (const auto& s : st.body) statementSteps(*s, out);
    // A block's last step must not return rows. If there is no step, or the last one has columns
    // or is a SELECT (such as a procedure call), a no-operation step is added. For example, BEGIN
    // p(1); END prints SELECT p(...) followed by that step.
    if (out.steps.empty() || !out.steps.back().columns.empty() ||
        out.steps.back().sql.rfind("SELECT", 0) == 0)
        addStep(out, noOperation());
}

// A procedure called inside a block.
void Printer::printCall(const Statement& st, PrintedStatement& out) {
    const Expr& call = *st.call;
    // An unresolved name, or a routine that is not a procedure, raises with the call's op and the
    // last part of its name.
    if (!call.routine || call.routine->kind != RoutineKind::Procedure)
        ServerErrors::raise(ServerError::PlsNotProcedureAt, {call.op, call.names.back().text});
    addStep(out, "SELECT " + routineName(call.routine->name) + "(" + args(call) + ")");
}

// SET ROLE: the server's routine that checks the role's password (bound, never in the text).
void Printer::printSetRole(const Statement& st, PrintedStatement& out) {
    // The routine is looked up in the global registry by its fixed name; if it is missing, the
    // error names the role from the statement.
    const RoutineDef* def = RoutineRegistry::global().find("SYS.SET_ROLE");
    if (!def) ServerErrors::raise(ServerError::RoleNotFound, {st.role});
    const std::string role = placeholder(sqlite::Binding{"", Value::fromText(st.role)});
    // A password given as a bind variable is bound by its upper-cased name, with no value here. A
    // literal password is bound as text, and an empty literal as a default Value.
    const std::string password = placeholder(
        !st.passwordBind.empty()
            ? sqlite::Binding{upperAscii(st.passwordBind), Value()}
            : sqlite::Binding{"", st.password.empty() ? Value() : Value::fromText(st.password)});
    addStep(out, "SELECT " + routineName(def->name) + "(" + role + ", " + password + ")");
    // Like a block, SET ROLE ends with a no-operation step rather than with the routine's SELECT.
    addStep(out, noOperation());
}

std::string Printer::declaredType(SqlType t) {
    switch (t) {
        case SqlType::Number:
            return "NUMBER";
        case SqlType::Date:
            return "DATE";
        case SqlType::Clob:
            return "CLOB";
        case SqlType::Blob:
            return "BLOB";
        default:
            return "VARCHAR2(4000)";
    }
}

// INSERT INTO table (columns) of a query's rows, each value converted and checked as a stored
// value is (see assigned()). The query's columns are renamed by position first: their own names
// may repeat.
std::string Printer::insertSelect(const std::string& table,
                                  const std::vector<const SourceColumn*>& targets,
                                  const Select& rows) {
    // The Column expressions made below point at this local TableRef, so they are valid only
    // during this call.
    TableRef source;
    source.sqlAlias = "ctb_rows";
    std::string with = "WITH " + quoteIdentifier(source.sqlAlias) + " (";
    std::string sql = "INSERT INTO " + quoteIdentifier(table) + " (";
    std::string values;
    // Requires rows to have at least targets.size() output columns. printInsert checks that the
    // counts are equal, and the CREATE TABLE path builds one target per output.
    for (std::size_t i = 0; i < targets.size(); ++i) {
        Expr value;
        value.kind = Expr::Kind::Column;
        value.source = &source;
        value.physical = "c" + std::to_string(i + 1);
        // Each value keeps the query column's type, which decides the conversion assigned()
        // applies.
        value.type = rows.output[i].type;
        with += (i ? ", " : "") + quoteIdentifier(value.physical);
        sql += (i ? ", " : "") + quoteIdentifier(targets[i]->physical);
        values += (i ? ", " : "") + assigned(value, *targets[i], table);
    }
    // Two targets a and b give WITH "ctb_rows" ("c1", "c2") AS (query) INSERT INTO "t" ("a", "b")
    // SELECT, followed by each "c" column converted by assigned(), FROM "ctb_rows".
    return with + ") AS (" + select(rows) + ") " + sql + ") SELECT " + values + " FROM " +
           quoteIdentifier(source.sqlAlias);
}

std::string Printer::createTable(const Statement& st) {
    const std::string physical = Binder::physicalName(st.table->name);
    std::string sql = "CREATE TABLE " + quoteIdentifier(physical) + " (";
    bool first = true;
    if (st.select) {
        for (const auto& c : st.select->output) {
            sql += (first ? "" : ", ") + quoteIdentifier(lowerAscii(c.name)) + " " +
                   columnType(declaredType(c.type));
            first = false;
        }
        return sql + ")";
    }
    for (const auto& c : st.columnDefs) {
        sql += (first ? "" : ", ") + quoteIdentifier(lowerAscii(c.name.text)) + " " +
               columnType(c.typeName);
        first = false;
        if (c.primaryKey) sql += " PRIMARY KEY";
        if (c.notNull) sql += " NOT NULL";
        if (c.unique) sql += " UNIQUE";
        // DEFAULT is parenthesized so that an expression, not only a literal, is accepted.
        if (c.defaultValue) sql += " DEFAULT (" + expr(*c.defaultValue) + ")";
    }
    int unnamed = 0;
    for (const auto& k : st.constraints) {
        if (k.kind == "CHECK") {
            // the server names a constraint that was given no name; its messages name it
            const std::string name = k.name.text.empty()
                                         ? "sys_c_" + physical.substr(physical.rfind('.') + 1) +
                                               "_" + std::to_string(++unnamed)
                                         : lowerAscii(k.name.text);
            sql += ", CONSTRAINT " + quoteIdentifier(name) + " CHECK (" + expr(*k.check) + ")";
            continue;
        }
        auto list = [&](const std::vector<Name>& names) {
            std::string r = "(";
            for (std::size_t i = 0; i < names.size(); ++i)
                r += (i ? ", " : "") + quoteIdentifier(lowerAscii(names[i].text));
            return r + ")";
        };
        sql += ", ";
        if (!k.name.text.empty())
            sql += "CONSTRAINT " + quoteIdentifier(lowerAscii(k.name.text)) + " ";
        // Other constraint kinds are written as their keyword followed by the lower-cased, quoted
        // column list.
        sql += k.kind + " " + list(k.columns);
        if (k.kind == "FOREIGN KEY") {
            // Only the first name of the reference is used, quoted as written without
            // lower-casing.
            sql += " REFERENCES " + quoteIdentifier(k.references[0].text);
            if (!k.referencesColumns.empty()) sql += " " + list(k.referencesColumns);
            if (k.onDeleteCascade) sql += " ON DELETE CASCADE";
            if (k.onDeleteSetNull) sql += " ON DELETE SET NULL";
        }
    }
    // Runs after every DEFAULT and CHECK expression has been printed: if bindings_ holds any entry
    // at this point, the definition is refused with BindInDefinition.
    if (!bindings_.empty()) ServerErrors::raise(ServerError::BindInDefinition);
    return sql + ")";
}

// A value stored into a table column: converted as the server converts it, then checked
// against the column's declared size (NUMBER(p,s) rounds to s decimals and refuses more than
// p - s integer digits; VARCHAR2(n) refuses more than n characters).
std::string Printer::assigned(const Expr& e, const SourceColumn& column, const std::string& table) {
    std::string v;
    const SqlType t = column.type;
    // A bind converts as text does, whatever its type. NUMBER and DATE columns convert text and
    // binds, text and CLOB columns convert numbers and dates, and every other pair prints
    // unchanged.
    if (t == SqlType::Number && (e.type == SqlType::Text || e.kind == Expr::Kind::Bind))
        v = converted(Conversion::TextToNumber, expr(e));
    else if (t == SqlType::Date && (e.type == SqlType::Text || e.kind == Expr::Kind::Bind))
        v = converted(Conversion::TextToDate, expr(e));
    else if ((t == SqlType::Text || t == SqlType::Clob) && e.type == SqlType::Number)
        v = converted(Conversion::NumberToText, expr(e));
    else if ((t == SqlType::Text || t == SqlType::Clob) && e.type == SqlType::Date)
        v = converted(Conversion::DateToText, expr(e));
    else
        v = expr(e);
    // A NULL literal is stored as is, without the size check.
    if (e.kind == Expr::Kind::Null) return v;
    std::string name;
    std::size_t start = 0;
    // The target's full name is quoted and upper-cased part by part. Table app.emp with column sal
    // gives "APP"."EMP"."SAL", which is passed to stored() along with the column.
    const std::string full = table + "." + column.physical;
    while (start <= full.size()) {
        const auto dot = full.find('.', start);
        const std::string part =
            full.substr(start, dot == std::string::npos ? std::string::npos : dot - start);
        name += (name.empty() ? "" : ".") + std::string("\"") + upperAscii(part) + "\"";
        if (dot == std::string::npos) break;
        start = dot + 1;
    }
    return stored(v, column, name);
}

}  // namespace engine::dialect
