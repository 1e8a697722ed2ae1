#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/field_type.h"
#include "engine/param_list.h"
#include "engine/value.h"

namespace engine {

// A result column as the server reports it.
struct ColumnInfo {
    std::string name;
    FieldType type = FieldType::Unknown;
    // A column that is a bound parameter and nothing else (`select :d d from dual`): the
    // parameter's name, whose value gives the column its type.
    std::string param{};
};

// A bound parameter: name without the colon, in capitals; its value.
struct BoundParam {
    std::string name;
    Value value;
};

// Rows of an open statement, streamed: each call reads one more row from the server.
class Cursor {
public:
    virtual ~Cursor() = default;
    virtual const std::vector<ColumnInfo>& columns() const = 0;
    // Fills `row` (columns().size() values) with the next row; false at the end of the rows.
    virtual bool next(Value* row) = 0;
};

// An open connection to a database server, speaking the server's dialect.
class Connection {
public:
    virtual ~Connection() = default;
    // Runs one statement. A statement that returns rows gives a cursor over them (the cursor must
    // be released before the connection); any other gives null.
    virtual std::unique_ptr<Cursor> execute(std::string_view sql,
                                            const std::vector<BoundParam>& params) = 0;
    // Rows changed by the last statement that changed rows.
    virtual long long rowsAffected() const = 0;
    // The login user, in capitals.
    virtual std::string userName() const = 0;
};

// Opens connections from a parameter list.
class Driver {
public:
    virtual ~Driver() = default;
    virtual std::string name() const = 0;
    virtual std::unique_ptr<Connection> connect(const ParamList& params) = 0;
};

// Drivers by name (case ignored). The embedded driver registers itself.
class DriverRegistry {
public:
    static void add(std::string name, std::shared_ptr<Driver> driver);
    static std::shared_ptr<Driver> find(std::string_view name);
};

}  // namespace engine
