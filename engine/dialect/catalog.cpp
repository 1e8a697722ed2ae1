#include "engine/dialect/catalog.h"

#include <sqlite3.h>

#include <cctype>

#include "engine/database_error.h"
#include "engine/name_compare.h"
#include "engine/routine_registry.h"
#include "engine/server_errors.h"
#include "engine/text_rules.h"

namespace engine::dialect {

namespace {

// NUMBER(p,s) and VARCHAR2(n) of a declared type: the limits the server checks on storing.
void declaredSize(std::string_view declared, SourceColumn& c) {
    const auto open = declared.find('(');
    if (open == std::string_view::npos) return;
    int first = 0, second = 0;
    bool comma = false, digits = false;
    for (std::size_t i = open + 1; i < declared.size() && declared[i] != ')'; ++i) {
        const char ch = declared[i];
        if (ch == ',') {
            comma = true;
        } else if (ch >= '0' && ch <= '9') {
            int& v = comma ? second : first;
            if (v < 100000) v = v * 10 + (ch - '0');
            digits = true;
        } else if (std::isalpha(static_cast<unsigned char>(ch)) && digits) {
            break;  // CHAR(10 BYTE), VARCHAR2(60 CHAR)
        } else if (ch != ' ') {
            return;  // NUMBER(*,2) and the like: no check
        }
    }
    if (!digits) return;
    if (c.type == SqlType::Number && declared.substr(0, 6) != "FLOAT(" && first > 0 &&
        first <= 38 && second >= 0 && second <= first) {
        c.precision = first;
        c.scale = second;
    } else if (c.type == SqlType::Text && first > 0) {
        c.length = first;
    }
}

// The catalog cannot be read while another program holds the database: the server's lock
// error, not a missing table.
void lockedOrNot(int rc) {
    if ((rc & 0xff) == SQLITE_BUSY || (rc & 0xff) == SQLITE_LOCKED)
        ServerErrors::raise(ServerError::ResourceBusy);
}

}  // namespace

const std::vector<SourceColumn>* Catalog::columns(const std::string& physical) {
    auto it = tables_.find(physical);
    if (it != tables_.end()) return it->second ? &*it->second : nullptr;
    std::optional<std::vector<SourceColumn>> cols;
    sqlite3_stmt* st = nullptr;
    int rc = SQLITE_DONE;
    if (sqlite3_prepare_v2(db_, "SELECT name, type FROM pragma_table_info(?1)", -1, &st, nullptr) ==
        SQLITE_OK) {
        sqlite3_bind_text(st, 1, physical.c_str(), static_cast<int>(physical.size()),
                          SQLITE_TRANSIENT);
        std::vector<SourceColumn> found;
        while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
            SourceColumn c;
            const auto* name = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
            const auto* type = reinterpret_cast<const char*>(sqlite3_column_text(st, 1));
            c.physical = name ? name : "";
            c.name = upperAscii(c.physical);
            c.type = typeOfDeclared(type ? type : "");
            declaredSize(type ? type : "", c);
            const std::string declared = upperAscii(type ? type : "");
            if ((declared.rfind("CHAR", 0) == 0 || declared.rfind("NCHAR", 0) == 0) &&
                declared.find("VARYING") == std::string::npos) {
                c.blankPadded = true;
                if (c.length == 0) c.length = 1;  // CHAR alone is CHAR(1)
            }
            found.push_back(std::move(c));
        }
        if (!found.empty()) cols = std::move(found);
    } else {
        rc = sqlite3_errcode(db_);
    }
    sqlite3_finalize(st);
    lockedOrNot(rc);
    auto& slot = tables_[physical];
    slot = std::move(cols);
    return slot ? &*slot : nullptr;
}

std::string Catalog::defaultSchema() const {
    return lowerAscii(RoutineRegistry::global().defaultSchema());
}

SourceColumn Catalog::declaredColumn(std::string name, std::string physical,
                                     std::string_view declared) {
    SourceColumn c;
    c.name = std::move(name);
    c.physical = std::move(physical);
    c.type = typeOfDeclared(declared);
    declaredSize(declared, c);
    return c;
}

bool Catalog::indexExists(const std::string& physical) {
    sqlite3_stmt* st = nullptr;
    bool found = false;
    if (sqlite3_prepare_v2(db_, "SELECT 1 FROM sqlite_master WHERE type = 'index' AND name = ?1",
                           -1, &st, nullptr) == SQLITE_OK) {
        sqlite3_bind_text(st, 1, physical.c_str(), static_cast<int>(physical.size()),
                          SQLITE_TRANSIENT);
        found = sqlite3_step(st) == SQLITE_ROW;
    }
    sqlite3_finalize(st);
    return found;
}

SqlType Catalog::typeOfDeclared(std::string_view declared) {
    const std::string t = upperAscii(declared);
    if (t.rfind("DATE", 0) == 0 || t.rfind("TIMESTAMP", 0) == 0) return SqlType::Date;
    if (t.find("CLOB") != std::string::npos || t == "LONG" || t == "TEXT") return SqlType::Clob;
    if (t.find("BLOB") != std::string::npos || t.rfind("RAW", 0) == 0 || t == "LONG RAW")
        return SqlType::Blob;
    if (t.find("CHAR") != std::string::npos) return SqlType::Text;
    if (t.rfind("NUMBER", 0) == 0 || t.find("INT") != std::string::npos ||
        t.rfind("NUMERIC", 0) == 0 || t.rfind("DECIMAL", 0) == 0 || t.rfind("FLOAT", 0) == 0 ||
        t.rfind("REAL", 0) == 0 || t.rfind("DOUBLE", 0) == 0 || t.rfind("BINARY_", 0) == 0)
        return SqlType::Number;
    return SqlType::Unknown;
}

FieldType Catalog::fieldType(SqlType t) {
    switch (t) {
        case SqlType::Number:
            return FieldType::Float;
        case SqlType::Text:
            return FieldType::String;
        case SqlType::Date:
            return FieldType::DateTime;
        case SqlType::Clob:
            return FieldType::Memo;
        case SqlType::Blob:
            return FieldType::Blob;
        case SqlType::Unknown:
            break;
    }
    return FieldType::Unknown;
}

SqlType Catalog::typeOfField(FieldType t) {
    switch (t) {
        case FieldType::Float:
        case FieldType::Integer:
        case FieldType::SmallInt:
        case FieldType::BCD:
            return SqlType::Number;
        case FieldType::String:
            return SqlType::Text;
        case FieldType::Memo:
            return SqlType::Clob;
        case FieldType::Date:
        case FieldType::DateTime:
            return SqlType::Date;
        case FieldType::Blob:
            return SqlType::Blob;
        case FieldType::Unknown:
            break;
    }
    return SqlType::Unknown;
}

}  // namespace engine::dialect
