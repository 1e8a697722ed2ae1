#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/field.h"
#include "engine/param.h"
#include "engine/row_buffer.h"

namespace engine {

class Cursor;
class Database;

// A statement over an alias, its named parameters and its rows. Rows are read from the server
// as navigation needs them; rows already read are kept so that navigation can go back.
class Query {
public:
    explicit Query(std::string databaseName = "Data_Base");
    ~Query();
    Query(const Query&) = delete;
    Query& operator=(const Query&) = delete;

    const std::string& databaseName() const { return databaseName_; }
    void setDatabaseName(std::string name);

    // The statement, as a list of lines. Changing it closes the query and keeps the values of
    // parameters whose names survive.
    const std::vector<std::string>& sql() const { return lines_; }
    std::string sqlText() const;  // lines joined with line feeds
    void clearSql();
    void addSql(std::string_view line);
    void setSql(std::string_view text);  // replaces every line

    // Parameters found in the statement (`:name`, `:1`), one per name, case ignored.
    int paramCount() const { return static_cast<int>(params_.size()); }
    Param& param(int index) { return params_.at(static_cast<std::size_t>(index)); }
    // Throws DatabaseError "Parameter 'NAME' not found".
    Param& paramByName(std::string_view name);
    Param* findParam(std::string_view name);

    void open();
    void execute();  // a statement that returns no rows
    void close();
    bool active() const { return active_; }
    long long rowsAffected() const { return rowsAffected_; }

    // Fields of the open query.
    int fieldCount() const { return static_cast<int>(fields_.size()); }
    Field& field(int index);
    // Throws DatabaseError "Field 'NAME' not found".
    Field& fieldByName(std::string_view name);
    Field* findField(std::string_view name);

    // Navigation. After open the first row is current; eof() turns true when next() is called
    // on the last row (or at once when there is none).
    void first();
    void next();
    void prior();
    void last();  // reads every row
    bool eof() const { return eof_; }
    bool bof() const { return bof_; }
    bool isEmpty();
    int recordCount();                          // reads every row
    int recNo() const { return current_ + 1; }  // 1-based, 0 when there is no row
    // Moves to a 1-based row number, reading rows as needed; false when there is no such row.
    bool moveTo(int recNo);

    // Rows read from the server so far (the rest stay on the server until navigation needs them).
    int rowsFetched() const { return rowCount_; }
    // A value of a row already read (0-based), without moving the current row, so that a grid
    // can paint while a report walks the same query. Null outside the rows read.
    const Value& fetchedValue(int row, int column) const;
    // Reads rows until `rows` are known or the result ends, without moving the current row;
    // returns the rows now known.
    int fetchUpTo(int rows);
    bool allFetched() const { return cursorDone_; }

    // A query read once from its first row to its last keeps no rows behind it: nothing can
    // move back to them (first(), prior() and moveTo() backwards are refused, "Operation not
    // applicable"). Off by default; set while the query is closed.
    void setUniDirectional(bool value);
    bool uniDirectional() const { return uniDirectional_; }

    void setAfterOpen(std::function<void(Query&)> handler) { afterOpen_ = std::move(handler); }

    // Called by the database component when the connection under the query changes.
    void disconnect() { close(); }

private:
    friend class Field;
    const Value& valueAt(int column) const;
    void setCurrent(int row);
    void setValueAt(int column, Value v);
    bool fetchOne();  // false when the server has no more rows
    void fetchAll();
    void rebuildParams();
    Database& database();

    std::string databaseName_;
    Database* registeredWith_ = nullptr;
    std::vector<std::string> lines_;
    std::vector<Param> params_;
    std::vector<Field> fields_;
    std::unique_ptr<Cursor> cursor_;
    RowBuffer rows_;    // rows read so far (only the last one when uni-directional)
    int rowCount_ = 0;  // rows read so far
    int current_ = -1;
    Value* currentRow_ = nullptr;  // the current row's values, null when there is none
    bool active_ = false;
    bool eof_ = true;
    bool bof_ = true;
    bool cursorDone_ = true;
    bool uniDirectional_ = false;
    long long rowsAffected_ = 0;
    std::function<void(Query&)> afterOpen_;
    static const Value nullValue_;
};

}  // namespace engine
