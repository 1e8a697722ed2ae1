#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/dialect/ast.h"
#include "engine/field_type.h"

struct sqlite3;

namespace engine::dialect {

// What the embedded database knows of its tables, read through PRAGMA table_info. Declared
// types keep the server's type names (DATE, NUMBER(p,s), VARCHAR2(n), CLOB, BLOB), so the
// catalog tells the server's type of every column.
class Catalog {
public:
    explicit Catalog(sqlite3* db) : db_(db) {}
    // Columns of a table or view by its SQLite name; null when there is none.
    const std::vector<SourceColumn>* columns(const std::string& physical);
    bool indexExists(const std::string& physical);
    // The schema a table named without one is also looked for in, as its SQLite name prefix
    // (lower case); empty when there is none.
    std::string defaultSchema() const;
    static SqlType typeOfDeclared(std::string_view declared);
    // A column of a declared type, with the limits the server checks on storing into it.
    static SourceColumn declaredColumn(std::string name, std::string physical,
                                       std::string_view declared);
    static FieldType fieldType(SqlType t);
    static SqlType typeOfField(FieldType t);

private:
    sqlite3* db_;
    std::map<std::string, std::optional<std::vector<SourceColumn>>> tables_;
};

}  // namespace engine::dialect
