#include "engine/sqlite/sqlite_error.h"

#include <sqlite3.h>

#include <cctype>
#include <string>
#include <vector>

#include "engine/server_errors.h"
#include "engine/text_rules.h"

namespace engine::sqlite {
namespace {

bool startsWith(std::string_view text, std::string_view prefix) {
    return text.substr(0, prefix.size()) == prefix;
}

bool contains(std::string_view text, std::string_view part) {
    return text.find(part) != std::string_view::npos;
}

// "schema.table" -> SCHEMA.TABLE, the server's owner.name of a table's object.
std::string ownerOf(const std::string& table) {
    const auto dot = table.rfind('.');
    return dot == std::string::npos ? std::string() : upperAscii(table.substr(0, dot));
}

std::string qualified(const std::string& table, const std::string& name) {
    const std::string owner = ownerOf(table);
    return (owner.empty() ? "" : owner + ".") + upperAscii(name);
}

// The rows of a query on the catalog (texts; null as empty).
std::vector<std::vector<std::string>> catalogRows(sqlite3* db, const std::string& sql,
                                                  const std::string& arg = {}) {
    std::vector<std::vector<std::string>> rows;
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr) != SQLITE_OK) {
        sqlite3_finalize(st);
        return rows;
    }
    if (sqlite3_bind_parameter_count(st) > 0)
        sqlite3_bind_text(st, 1, arg.c_str(), static_cast<int>(arg.size()), SQLITE_TRANSIENT);
    while (sqlite3_step(st) == SQLITE_ROW) {
        std::vector<std::string> row;
        for (int i = 0; i < sqlite3_column_count(st); ++i) {
            const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(st, i));
            row.emplace_back(t ? t : "");
        }
        rows.push_back(std::move(row));
    }
    sqlite3_finalize(st);
    return rows;
}

// The words of a CREATE TABLE text: names (quotes taken off), strings, one-character symbols.
std::vector<std::string> words(const std::string& sql) {
    std::vector<std::string> out;
    for (std::size_t i = 0; i < sql.size();) {
        const char c = sql[i];
        if (std::isspace(static_cast<unsigned char>(c))) {
            ++i;
        } else if (c == '"' || c == '\'' || c == '`' || c == '[') {
            const char close = c == '[' ? ']' : c;
            std::string w;
            for (++i; i < sql.size(); ++i) {
                if (sql[i] == close) {
                    if (close != ']' && i + 1 < sql.size() && sql[i + 1] == close) {
                        w += close;
                        ++i;
                        continue;
                    }
                    ++i;
                    break;
                }
                w += sql[i];
            }
            out.push_back(c == '\'' ? "'" + w : lowerAscii(w));
        } else if (std::isalnum(static_cast<unsigned char>(c)) || c == '_') {
            std::string w;
            while (i < sql.size() && (std::isalnum(static_cast<unsigned char>(sql[i])) ||
                                      sql[i] == '_' || sql[i] == '.' || sql[i] == '$'))
                w += sql[i++];
            out.push_back(lowerAscii(w));
        } else {
            out.emplace_back(1, c);
            ++i;
        }
    }
    return out;
}

// A named constraint clause of a table: its kind and the columns it names.
struct Clause {
    std::string name;
    std::string kind;  // primary, unique, foreign, check
    std::vector<std::string> columns;
    std::string references;  // foreign: the parent table
};

std::vector<Clause> namedClauses(sqlite3* db, const std::string& table) {
    std::vector<Clause> out;
    const auto rows =
        catalogRows(db, "SELECT sql FROM sqlite_master WHERE type = 'table' AND name = ?", table);
    if (rows.empty()) return out;
    const auto w = words(rows[0][0]);
    for (std::size_t i = 0; i + 2 < w.size(); ++i) {
        if (w[i] != "constraint") continue;
        Clause c;
        c.name = w[i + 1];
        std::size_t k = i + 2;
        c.kind = w[k];
        if (c.kind == "primary" || c.kind == "foreign") ++k;  // KEY
        if (c.kind == "check") {
            out.push_back(std::move(c));
            continue;
        }
        if (k + 1 < w.size() && w[k + 1] == "(") {
            for (k += 2; k < w.size() && w[k] != ")"; ++k)
                if (w[k] != ",") c.columns.push_back(w[k]);
        }
        if (c.kind == "foreign")
            for (; k + 1 < w.size(); ++k)
                if (w[k] == "references") {
                    c.references = w[k + 1];
                    break;
                }
        out.push_back(std::move(c));
    }
    return out;
}

// "t.a, t.b" of SQLite's constraint texts: the table and its columns ("schema.table.column").
bool splitColumns(const std::string& list, std::string& table, std::vector<std::string>& columns) {
    std::size_t start = 0;
    while (start < list.size()) {
        auto end = list.find(", ", start);
        if (end == std::string::npos) end = list.size();
        const std::string item = list.substr(start, end - start);
        const auto dot = item.rfind('.');
        if (dot == std::string::npos) return false;
        table = item.substr(0, dot);
        columns.push_back(lowerAscii(item.substr(dot + 1)));
        start = end + 2;
    }
    return !columns.empty();
}

std::string uniqueName(sqlite3* db, const std::string& table,
                       const std::vector<std::string>& columns) {
    for (const Clause& c : namedClauses(db, table))
        if ((c.kind == "primary" || c.kind == "unique") && c.columns == columns) return c.name;
    // a unique index of its own
    for (const auto& index :
         catalogRows(db, "SELECT name FROM pragma_index_list(?) WHERE \"unique\" AND origin = 'c'",
                     table)) {
        std::vector<std::string> indexColumns;
        for (const auto& col : catalogRows(db, "SELECT name FROM pragma_index_info(?)", index[0]))
            indexColumns.push_back(lowerAscii(col[0]));
        if (indexColumns == columns) return index[0].substr(index[0].rfind('.') + 1);
    }
    // a constraint given no name: the server names it after the table
    const auto dot = table.rfind('.');
    return "sys_c_" + table.substr(dot == std::string::npos ? 0 : dot + 1) + "_" +
           (columns.size() == 1 ? columns[0] : "key");
}

std::string quotedColumn(const std::string& table, const std::string& column) {
    std::string r;
    std::size_t start = 0;
    const std::string full = table + "." + column;
    while (start <= full.size()) {
        const auto dot = full.find('.', start);
        r += (r.empty() ? "" : ".") + std::string("\"") +
             upperAscii(
                 full.substr(start, dot == std::string::npos ? std::string::npos : dot - start)) +
             "\"";
        if (dot == std::string::npos) break;
        start = dot + 1;
    }
    return r;
}

std::string fileOf(sqlite3* db) {
    const char* f = db ? sqlite3_db_filename(db, "main") : nullptr;
    return f && *f ? f : "(memória)";
}

}  // namespace

std::string SqliteError::writtenTable(std::string_view statement) {
    // the printer's forms: [WITH ... ] INSERT INTO "t" / UPDATE "t" AS / DELETE FROM "t" AS
    for (std::string_view lead : {"INSERT INTO \"", "UPDATE \"", "DELETE FROM \""}) {
        const auto at = statement.find(lead);
        if (at == std::string_view::npos) continue;
        if (lead != std::string_view("INSERT INTO \"") && at != 0) continue;
        std::string name;
        for (std::size_t i = at + lead.size(); i < statement.size(); ++i) {
            if (statement[i] == '"') {
                if (i + 1 < statement.size() && statement[i + 1] == '"') {
                    name += '"';
                    ++i;
                    continue;
                }
                return name;
            }
            name += statement[i];
        }
    }
    return {};
}

std::string SqliteError::serverMessage(int extendedCode, const std::string& text) {
    return serverMessage(nullptr, extendedCode, text, {});
}

std::string SqliteError::serverMessage(sqlite3* db, std::string_view statement) {
    return serverMessage(db, sqlite3_extended_errcode(db), sqlite3_errmsg(db), statement);
}

std::string SqliteError::serverMessage(sqlite3* db, int code, const std::string& text,
                                       std::string_view statement) {
    if (startsWith(text, "ORA-")) return text;
    const int primary = code & 0xff;
    const std::string detail =
        text.find(": ") != std::string::npos ? text.substr(text.find(": ") + 2) : std::string();
    switch (code) {
        case SQLITE_CONSTRAINT_UNIQUE:
        case SQLITE_CONSTRAINT_PRIMARYKEY: {
            std::string table;
            std::vector<std::string> columns;
            if (db && splitColumns(detail, table, columns))
                return ServerErrors::message(ServerError::UniqueViolated,
                                             {qualified(table, uniqueName(db, table, columns))});
            return ServerErrors::text(ServerError::UniqueViolatedUnnamed);
        }
        case SQLITE_CONSTRAINT_NOTNULL: {
            const auto dot = detail.rfind('.');
            const std::string column =
                quotedColumn(detail.substr(0, dot == std::string::npos ? 0 : dot),
                             detail.substr(dot == std::string::npos ? 0 : dot + 1));
            if (startsWith(statement, "UPDATE"))
                return ServerErrors::message(ServerError::CannotUpdateToNull, {column});
            return ServerErrors::message(ServerError::CannotInsertNull, {column});
        }
        case SQLITE_CONSTRAINT_CHECK: {
            // the constraint's name; the table whose definition holds it
            std::string table = writtenTable(statement);
            if (db) {
                for (const auto& row : catalogRows(
                         db, "SELECT name FROM sqlite_master WHERE type = 'table' AND sql LIKE ?",
                         "%CONSTRAINT \"" + detail + "\" CHECK%"))
                    table = row[0];
            }
            return ServerErrors::message(ServerError::CheckViolated, {qualified(table, detail)});
        }
        case SQLITE_CONSTRAINT_FOREIGNKEY:
            return startsWith(statement, "DELETE")
                       ? ServerErrors::text(ServerError::ChildRecordFoundUnnamed)
                       : ServerErrors::text(ServerError::ParentKeyNotFoundUnnamed);
        default:
            break;
    }
    switch (primary) {
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
            return ServerErrors::text(ServerError::ResourceBusy);
        case SQLITE_READONLY:
            if (code == SQLITE_READONLY_DBMOVED)
                return ServerErrors::message(ServerError::FileMoved, {fileOf(db)});
            return ServerErrors::message(ServerError::ReadOnly, {fileOf(db)});
        case SQLITE_NOTADB:
            return ServerErrors::message(ServerError::FileNotADatabase, {fileOf(db)});
        case SQLITE_CORRUPT:
            return ServerErrors::message(ServerError::FileBlockCorrupted, {fileOf(db)});
        case SQLITE_FULL:
            return ServerErrors::message(ServerError::FileFull, {fileOf(db)});
        case SQLITE_IOERR:
        case SQLITE_CANTOPEN:
            return ServerErrors::message(ServerError::FileIoError, {fileOf(db)});
        case SQLITE_NOMEM:
            return ServerErrors::text(ServerError::OutOfMemory);
        case SQLITE_INTERRUPT:
            return ServerErrors::text(ServerError::Cancelled);
        case SQLITE_TOOBIG:
            return ServerErrors::text(ServerError::ConcatenationTooLong);
        default:
            break;
    }
    // Limits of the embedded engine that the server does not have in the same place: a
    // statement nested or chained beyond them is refused as too complex.
    if (contains(text, "parser stack overflow") || contains(text, "Expression tree is too large") ||
        contains(text, "too many terms in compound SELECT") ||
        contains(text, "at most 64 tables in a join") ||
        contains(text, "too many FROM clause terms") || contains(text, "no query solution") ||
        contains(text, "too many SQL variables") || contains(text, "too many columns"))
        return ServerErrors::message(ServerError::InternalError, {"statement too complex"});
    if (contains(text, "too many arguments on function"))
        return ServerErrors::text(ServerError::TooManyArguments);
    if (contains(text, "non-deterministic") || contains(text, "prohibited in CHECK"))
        return contains(text, "subquer") ? ServerErrors::text(ServerError::SubqueryNotAllowed)
                                         : ServerErrors::text(ServerError::SessionValueInCheck);
    if (contains(text, "subqueries prohibited"))
        return ServerErrors::text(ServerError::SubqueryNotAllowed);
    if (startsWith(text, "no such column: ") || startsWith(text, "no such function: "))
        return ServerErrors::message(ServerError::InvalidIdentifier,
                                     {"\"" + upperAscii(detail) + "\""});
    if (startsWith(text, "no such table: ")) return ServerErrors::text(ServerError::TableNotFound);
    if (contains(text, "syntax error") || contains(text, "incomplete input"))
        return ServerErrors::text(ServerError::InvalidStatement);
    // anything else the embedded engine says is the server's internal error, its text kept
    return ServerErrors::message(ServerError::InternalError, {text});
}

std::string SqliteError::brokenForeignKey(sqlite3* db, std::string_view statement) {
    const std::string written = writtenTable(statement);
    if (written.empty()) return {};
    // which table breaks which of its keys: the written table first (a parent key missing),
    // then the tables that refer to it (a child row left behind), then any other
    std::vector<std::string> tables{written};
    for (const auto& row : catalogRows(
             db,
             "SELECT m.name FROM sqlite_master m WHERE m.type = 'table' AND m.name <> ?1 AND "
             "EXISTS (SELECT 1 FROM pragma_foreign_key_list(m.name) f WHERE f.\"table\" = ?1)",
             written))
        tables.push_back(row[0]);
    for (const std::string& table : tables) {
        const auto broken = catalogRows(db, "SELECT fkid FROM pragma_foreign_key_check(?)", table);
        if (broken.empty()) continue;
        const std::string fkid = broken[0][0];
        std::vector<std::string> from;
        std::string parent;
        for (const auto& f : catalogRows(
                 db, "SELECT id, \"from\", \"table\" FROM pragma_foreign_key_list(?)", table))
            if (f[0] == fkid) {
                from.push_back(lowerAscii(f[1]));
                parent = f[2];
            }
        std::string name;
        for (const Clause& c : namedClauses(db, table))
            if (c.kind == "foreign" && c.columns == from && c.references == lowerAscii(parent))
                name = c.name;
        if (name.empty()) {
            const auto dot = table.rfind('.');
            name = "sys_c_" + table.substr(dot == std::string::npos ? 0 : dot + 1) + "_fk" +
                   std::to_string(std::stoi(fkid) + 1);
        }
        return ServerErrors::message(
            table == written ? ServerError::ParentKeyNotFound : ServerError::ChildRecordFound,
            {qualified(table, name)});
    }
    return {};
}

}  // namespace engine::sqlite
