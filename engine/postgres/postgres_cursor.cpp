#include "engine/postgres/postgres_cursor.h"

#include <libpq-fe.h>

#include "engine/database_error.h"
#include "engine/postgres/postgres_connection.h"
#include "engine/postgres/postgres_error.h"
#include "engine/postgres/postgres_value.h"

namespace engine::postgres {

PostgresCursor::PostgresCursor(PostgresConnection& connection, ResultHandle first,
                               const std::vector<ColumnInfo>& declared, std::string sql)
    : connection_(&connection), sql_(std::move(sql)) {
    const int n = PQnfields(first.get());
    columns_.resize(static_cast<std::size_t>(n));
    types_.resize(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        const auto c = static_cast<std::size_t>(i);
        types_[c] = PQftype(first.get(), i);
        // what the translator says of a column wins over PostgreSQL's description
        if (c < declared.size()) columns_[c] = declared[c];
        if (columns_[c].name.empty()) columns_[c].name = PQfname(first.get(), i);
        if (columns_[c].type == FieldType::Unknown) columns_[c].type = fieldTypeOf(types_[c]);
    }
    if (PQresultStatus(first.get()) == PGRES_SINGLE_TUPLE) {
        pending_ = std::move(first);
        streaming_ = true;
        connection_->streaming_ = this;
        return;
    }
    // no rows: the statement is over
    const std::string failed = finish(std::move(first));
    if (!failed.empty()) throw DatabaseError(failed);
}

PostgresCursor::~PostgresCursor() {
    if (streaming_) connection_->abandonStream();
}

void PostgresCursor::read(const pg_result* result, Value* row) const {
    for (std::size_t c = 0; c < columns_.size(); ++c) {
        const int i = static_cast<int>(c);
        if (PQgetisnull(result, 0, i))
            row[c].setNull();
        else
            readValue(PQgetvalue(result, 0, i), static_cast<std::size_t>(PQgetlength(result, 0, i)),
                      types_[c], columns_[c].type, row[c]);
    }
}

bool PostgresCursor::next(Value* row) {
    if (pending_) {
        read(pending_.get(), row);
        pending_.reset();
        return true;
    }
    if (!parked_.empty()) {
        std::vector<Value>& parked = parked_.front();
        for (std::size_t c = 0; c < parked.size(); ++c) row[c] = std::move(parked[c]);
        parked_.pop_front();
        return true;
    }
    if (!parkedFailure_.empty()) {
        const std::string failed = std::move(parkedFailure_);
        parkedFailure_.clear();
        throw DatabaseError(failed);
    }
    if (!streaming_) return false;
    ResultHandle r = connection_->nextResult();
    if (r && PQresultStatus(r.get()) == PGRES_SINGLE_TUPLE) {
        read(r.get(), row);
        return true;
    }
    const std::string failed = finish(std::move(r));
    if (!failed.empty()) throw DatabaseError(failed);
    return false;
}

std::string PostgresCursor::finish(ResultHandle last) {
    streaming_ = false;
    std::string failed;
    const ExecStatusType status = last ? PQresultStatus(last.get()) : PGRES_TUPLES_OK;
    if (status == PGRES_FATAL_ERROR || status == PGRES_NONFATAL_ERROR)
        failed = connection_->failure(last.get(), sql_);
    if (!connection_->lost() && last) {
        const std::string later = connection_->finishCommand(last.get(), sql_, nullptr);
        if (failed.empty()) failed = later;
    }
    if (connection_->lost()) {
        connection_->streaming_ = nullptr;
        return failed.empty() ? PostgresError::kConnectionLost : failed;
    }
    try {
        connection_->streamEnded(failed.empty());
    } catch (const DatabaseError& e) {
        if (failed.empty()) failed = e.what();
    }
    return failed;
}

void PostgresCursor::park() {
    const std::size_t n = columns_.size();
    while (streaming_) {
        ResultHandle r = connection_->nextResult();
        if (r && PQresultStatus(r.get()) == PGRES_SINGLE_TUPLE) {
            parked_.emplace_back(n);
            read(r.get(), parked_.back().data());
            continue;
        }
        // a failure waits until the rows before it have been handed out
        parkedFailure_ = finish(std::move(r));
    }
}

}  // namespace engine::postgres
