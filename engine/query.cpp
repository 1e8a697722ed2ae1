#include "engine/query.h"

#include "engine/alias_registry.h"
#include "engine/database.h"
#include "engine/database_error.h"
#include "engine/driver.h"
#include "engine/name_compare.h"
#include "engine/statement_params.h"

namespace engine {

const Value Query::nullValue_{};

Query::Query(std::string databaseName) : databaseName_(std::move(databaseName)) {}

Query::~Query() { close(); }

void Query::setDatabaseName(std::string name) {
    close();
    databaseName_ = std::move(name);
}

std::string Query::sqlText() const {
    std::string text;
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        if (i) text += '\n';
        text += lines_[i];
    }
    return text;
}

void Query::clearSql() {
    close();
    lines_.clear();
    rebuildParams();
}

void Query::addSql(std::string_view line) {
    close();
    lines_.emplace_back(line);
    rebuildParams();
}

void Query::setSql(std::string_view text) {
    close();
    lines_.clear();
    std::size_t pos = 0;
    while (pos <= text.size()) {
        std::size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(pos, end - pos);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        lines_.emplace_back(line);
        pos = end + 1;
    }
    rebuildParams();
}

void Query::rebuildParams() {
    std::vector<Param> rebuilt;
    for (auto& name : StatementParams::names(sqlText())) {
        Param p(name);
        if (Param* old = findParam(name)) p.setValue(old->value());
        rebuilt.push_back(std::move(p));
    }
    params_ = std::move(rebuilt);
}

Param* Query::findParam(std::string_view name) {
    for (auto& p : params_)
        if (sameNameIgnoringCase(p.name(), name)) return &p;
    return nullptr;
}

Param& Query::paramByName(std::string_view name) {
    if (Param* p = findParam(name)) return *p;
    throw DatabaseError("Parameter '" + std::string(name) + "' not found");
}

Database& Query::database() { return AliasRegistry::get(databaseName_); }

namespace {

std::vector<BoundParam> boundParams(const std::vector<Param>& params) {
    std::vector<BoundParam> bound;
    bound.reserve(params.size());
    for (const auto& p : params) bound.push_back({upperAscii(p.name()), p.value()});
    return bound;
}

}  // namespace

void Query::open() {
    close();
    Database& db = database();
    Connection& conn = db.connection();
    auto cursor = conn.execute(sqlText(), boundParams(params_));
    if (!cursor) throw DatabaseError("Error creating cursor handle");
    cursor_ = std::move(cursor);
    registeredWith_ = &db;
    db.registerDataset(this);
    const auto& columns = cursor_->columns();
    fields_.reserve(columns.size());
    for (std::size_t i = 0; i < columns.size(); ++i)
        fields_.emplace_back(*this, static_cast<int>(i), columns[i].name, columns[i].type);
    active_ = true;
    cursorDone_ = false;
    try {
        fetchOne();
    } catch (...) {
        close();
        throw;
    }
    setCurrent(rowCount_ > 0 ? 0 : -1);
    eof_ = rowCount_ == 0;
    bof_ = true;
    if (afterOpen_) afterOpen_(*this);
}

void Query::execute() {
    close();
    Database& db = database();
    Connection& conn = db.connection();
    auto cursor = conn.execute(sqlText(), boundParams(params_));
    rowsAffected_ = conn.rowsAffected();
}

void Query::close() {
    cursor_.reset();
    if (registeredWith_) {
        registeredWith_->unregisterDataset(this);
        registeredWith_ = nullptr;
    }
    fields_.clear();
    rows_.reset(0);
    rowCount_ = 0;
    setCurrent(-1);
    active_ = false;
    eof_ = true;
    bof_ = true;
    cursorDone_ = true;
}

bool Query::fetchOne() {
    if (cursorDone_ || !cursor_) return false;
    if (rowCount_ == 0) rows_.reset(fields_.size(), !uniDirectional_);
    Value* slot = rows_.appendSlot();
    bool got = false;
    try {
        got = cursor_->next(slot);
    } catch (...) {
        rows_.discardSlot();
        throw;
    }
    if (!got) {
        rows_.discardSlot();
        cursorDone_ = true;
        cursor_.reset();  // frees the statement as soon as the rows are all read
        return false;
    }
    rows_.commit();
    ++rowCount_;
    return true;
}

int Query::fetchUpTo(int rows) {
    // reading ahead would overwrite the current row of a query that keeps no rows behind it
    if (uniDirectional_ && rowCount_ < rows && !cursorDone_)
        throw DatabaseError("Operation not applicable");
    while (rowCount_ < rows && fetchOne()) {
    }
    return rowCount_;
}

void Query::fetchAll() {
    while (fetchOne()) {
    }
}

Field& Query::field(int index) {
    if (index < 0 || index >= fieldCount())
        throw DatabaseError("Field index out of range: " + std::to_string(index));
    return fields_[static_cast<std::size_t>(index)];
}

Field* Query::findField(std::string_view name) {
    for (auto& f : fields_)
        if (sameNameIgnoringCase(f.fieldName(), name)) return &f;
    return nullptr;
}

Field& Query::fieldByName(std::string_view name) {
    if (Field* f = findField(name)) return *f;
    throw DatabaseError("Field '" + std::string(name) + "' not found");
}

namespace {

const char* const kNotApplicable = "Operation not applicable";

}  // namespace

void Query::setUniDirectional(bool value) {
    if (active_) throw DatabaseError("Cannot perform this operation on an open dataset");
    uniDirectional_ = value;
}

void Query::first() {
    if (uniDirectional_ && current_ > 0) throw DatabaseError(kNotApplicable);
    setCurrent(rowCount_ > 0 ? 0 : -1);
    eof_ = rowCount_ == 0;
    bof_ = true;
}

void Query::next() {
    if (current_ + 1 < rowCount_ || fetchOne()) {
        setCurrent(current_ + 1);
        bof_ = false;
        eof_ = false;
    } else {
        eof_ = true;
    }
}

void Query::prior() {
    if (uniDirectional_ && current_ > 0) throw DatabaseError(kNotApplicable);
    if (current_ > 0) {
        setCurrent(current_ - 1);
        eof_ = false;
        bof_ = false;
    } else {
        bof_ = true;
    }
}

void Query::last() {
    fetchAll();
    setCurrent(rowCount_ - 1);
    eof_ = true;
    bof_ = rowCount_ == 0;
}

bool Query::isEmpty() { return rowCount_ == 0 && !fetchOne(); }

int Query::recordCount() {
    fetchAll();
    // only the last row is left to stand on
    if (uniDirectional_ && rowCount_ > 0 && current_ != rowCount_ - 1) {
        setCurrent(rowCount_ - 1);
        eof_ = true;
    }
    return rowCount_;
}

bool Query::moveTo(int recNo) {
    if (recNo < 1) return false;
    if (uniDirectional_ && recNo - 1 < current_) throw DatabaseError(kNotApplicable);
    while (rowCount_ < recNo && fetchOne()) {
    }
    if (recNo > rowCount_) {
        // the rows read on the way are gone: the last of them is the current row
        if (uniDirectional_ && rowCount_ > 0) {
            setCurrent(rowCount_ - 1);
            eof_ = true;
        }
        return false;
    }
    setCurrent(recNo - 1);
    eof_ = false;
    bof_ = current_ == 0;
    return true;
}

const Value& Query::fetchedValue(int row, int column) const {
    if (row < 0 || row >= rowCount_ || column < 0 || column >= fieldCount()) return nullValue_;
    // a uni-directional query keeps only its last row
    if (!rows_.holds(static_cast<std::size_t>(row))) return nullValue_;
    return rows_.row(static_cast<std::size_t>(row))[column];
}

void Query::setCurrent(int row) {
    current_ = row;
    currentRow_ = row >= 0 && row < rowCount_ ? rows_.row(static_cast<std::size_t>(row)) : nullptr;
}

const Value& Query::valueAt(int column) const {
    return currentRow_ ? currentRow_[column] : nullValue_;
}

void Query::setValueAt(int column, Value v) {
    if (!currentRow_) throw DatabaseError("Dataset is empty");
    currentRow_[column] = std::move(v);
}

}  // namespace engine
