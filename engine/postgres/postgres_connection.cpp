#include "engine/postgres/postgres_connection.h"

#include <libpq-fe.h>

#include <cstdlib>

#include "engine/database_error.h"
#include "engine/name_compare.h"
#include "engine/postgres/postgres_cursor.h"
#include "engine/postgres/postgres_error.h"
#include "engine/postgres/postgres_value.h"
#include "engine/postgres/statement_translator.h"
#include "engine/text_rules.h"

namespace engine::postgres {
namespace {

constexpr const char* kUnresolved =
    "ORA-12154: TNS:could not resolve the connect identifier specified";

// The session as the driver reads and writes values: ISO dates, floats in their shortest exact
// text, and a lock wait that runs out (as the embedded server's does) unless the connection
// string chose one.
constexpr const char* kSessionSetup =
    "SET DateStyle = 'ISO, YMD'; SET IntervalStyle = 'postgres'; SET extra_float_digits = 1; "
    "SELECT set_config('lock_timeout', '5s', false) WHERE current_setting('lock_timeout') = '0'";

const Value* findParam(const std::vector<BoundParam>& params, std::string_view name) {
    for (const auto& p : params)
        if (sameNameIgnoringCase(p.name, name)) return &p.value;
    return nullptr;
}

// The parameters of a statement as libpq takes them.
class ParamArrays {
public:
    explicit ParamArrays(const std::vector<const Value*>& values) {
        const std::size_t n = values.size();
        texts_.resize(n);
        types.resize(n);
        pointers.resize(n);
        lengths.resize(n);
        formats.resize(n);
        for (std::size_t i = 0; i < n; ++i) {
            ParamText& p = texts_[i];
            if (!values[i] || !paramOf(*values[i], p)) {
                types[i] = 0;
                pointers[i] = nullptr;
                continue;
            }
            // a text goes as a C string: a zero byte would cut it short without a word
            if (!p.binary && p.text.find('\0') != std::string::npos) {
                ServerReport zero;
                zero.sqlstate = "22021";
                zero.message = "invalid byte sequence for encoding \"UTF8\": 0x00";
                throw DatabaseError(PostgresError::serverMessage(zero, {}));
            }
            types[i] = p.type;
            pointers[i] = p.text.c_str();
            lengths[i] = static_cast<int>(p.text.size());
            formats[i] = p.binary ? 1 : 0;
        }
    }
    int count() const { return static_cast<int>(pointers.size()); }

    std::vector<Oid> types;
    std::vector<const char*> pointers;
    std::vector<int> lengths;
    std::vector<int> formats;

private:
    std::vector<ParamText> texts_;
};

}  // namespace

PostgresConnection::PostgresConnection(const std::string& uri) {
    // Read the string first: libpq takes anything else for a database name, and its complaints
    // about a malformed string may quote the string, password and all.
    char* parseError = nullptr;
    PQconninfoOption* options = PQconninfoParse(uri.c_str(), &parseError);
    if (!options) {
        PQfreemem(parseError);
        throw DatabaseError(kUnresolved);
    }
    std::vector<std::string> secrets;
    for (PQconninfoOption* o = options; o->keyword; ++o)
        if (o->val && std::string_view(o->keyword) == "password") secrets.emplace_back(o->val);
    PQconninfoFree(options);
    if (const char* env = std::getenv("PGPASSWORD")) secrets.emplace_back(env);

    // Later keywords win over the string's: the driver speaks UTF-8.
    const char* const keywords[] = {"dbname", "client_encoding", "fallback_application_name",
                                    nullptr};
    const char* const values[] = {uri.c_str(), "UTF8", "ctbreports", nullptr};
    conn_ = PQconnectdbParams(keywords, values, 1);
    if (!conn_ || PQstatus(conn_) != CONNECTION_OK) {
        if (conn_ && PQpass(conn_)) secrets.emplace_back(PQpass(conn_));
        const std::string message = PostgresError::connectFailure(conn_, secrets);
        PQfinish(conn_);
        conn_ = nullptr;
        throw DatabaseError(message);
    }
    // the server's notices (a drop that cascades, ...) are no one's business here: libpq would
    // print them on standard error
    PQsetNoticeProcessor(
        conn_, [](void*, const char*) {}, nullptr);
    try {
        execRaw(kSessionSetup);
        const char* user = PQuser(conn_);
        user_ = upperAscii(user ? user : "");
        statementTranslator()->install(*this);
    } catch (...) {
        PQfinish(conn_);
        conn_ = nullptr;
        throw;
    }
}

PostgresConnection::~PostgresConnection() {
    // cursors are released before their connection; one left streaming stops here
    if (streaming_) streaming_->streaming_ = false;
    PQfinish(conn_);
}

int PostgresConnection::backendPid() const { return conn_ ? PQbackendPID(conn_) : 0; }

bool PostgresConnection::inTransaction() const {
    const PGTransactionStatusType s = PQtransactionStatus(conn_);
    return s == PQTRANS_INTRANS || s == PQTRANS_INERROR;
}

void PostgresConnection::checkOpen() const {
    if (lost_ || !conn_) throw DatabaseError(PostgresError::kNotConnected);
}

std::string PostgresConnection::lostConnection() {
    lost_ = true;
    streaming_ = nullptr;
    unit_ = Unit::None;
    return PostgresError::kConnectionLost;
}

std::string PostgresConnection::failure(const pg_result* result, std::string_view sql) {
    const ServerReport report = PostgresError::reportOf(result);
    if (PQstatus(conn_) == CONNECTION_BAD || PostgresError::endsConnection(report.sqlstate))
        return lostConnection();
    return PostgresError::serverMessage(report, sql);
}

void PostgresConnection::settle() {
    if (streaming_) streaming_->park();
}

void PostgresConnection::ready() {
    checkOpen();
    settle();
    // reading the rest of a cursor's rows may have met the server going away: the statement
    // about to run is the one to say so
    if (lost_) throw DatabaseError(PostgresError::kConnectionLost);
}

ResultHandle PostgresConnection::nextResult() { return ResultHandle(PQgetResult(conn_)); }

void PostgresConnection::drain() {
    while (ResultHandle r = nextResult()) {
        if (PQstatus(conn_) == CONNECTION_BAD) break;
    }
}

void PostgresConnection::send(const std::string& sql, const std::vector<const Value*>* values) {
    ready();
    int sent = 0;
    if (values) {
        const ParamArrays p(*values);
        sent = PQsendQueryParams(conn_, sql.c_str(), p.count(), p.types.data(), p.pointers.data(),
                                 p.lengths.data(), p.formats.data(), 0);
    } else {
        sent = PQsendQuery(conn_, sql.c_str());
    }
    if (sent) return;
    if (PQstatus(conn_) == CONNECTION_BAD) throw DatabaseError(lostConnection());
    std::string reason = PQerrorMessage(conn_);
    while (!reason.empty() && reason.back() == '\n') reason.pop_back();
    throw DatabaseError("ORA-00600: internal error code, arguments: [" + reason + "]");
}

ResultHandle PostgresConnection::start(const std::string& sql,
                                       const std::vector<const Value*>& values, bool singleRow) {
    send(sql, &values);
    if (singleRow) PQsetSingleRowMode(conn_);
    ResultHandle first = nextResult();
    if (!first) throw DatabaseError(lostConnection());
    return first;
}

std::string PostgresConnection::finishCommand(const pg_result* result, const std::string& sql,
                                              std::vector<std::vector<Value>>* rows) {
    std::string failed;
    // a COPY is not one of the server's statements: ended at once
    const ExecStatusType status = PQresultStatus(result);
    if (status == PGRES_COPY_IN) PQputCopyEnd(conn_, "not supported");
    if (status == PGRES_COPY_OUT) {
        char* buffer = nullptr;
        while (PQgetCopyData(conn_, &buffer, 0) > 0) PQfreemem(buffer);
    }
    // a failure may follow rows, and a text of several statements gives a result each
    while (ResultHandle r = nextResult()) {
        const ExecStatusType st = PQresultStatus(r.get());
        if (st == PGRES_FATAL_ERROR && failed.empty()) failed = failure(r.get(), sql);
        if (st == PGRES_TUPLES_OK && rows) collectRows(r.get(), *rows);
        if (lost_) break;
    }
    if (failed.empty() && PQstatus(conn_) == CONNECTION_BAD) failed = lostConnection();
    return failed;
}

void PostgresConnection::collectRows(const pg_result* r, std::vector<std::vector<Value>>& rows) {
    rows.clear();
    const int columns = PQnfields(r);
    for (int i = 0; i < PQntuples(r); ++i) {
        std::vector<Value> row(static_cast<std::size_t>(columns));
        for (int c = 0; c < columns; ++c)
            if (!PQgetisnull(r, i, c))
                readValue(PQgetvalue(r, i, c), static_cast<std::size_t>(PQgetlength(r, i, c)),
                          PQftype(r, c), fieldTypeOf(PQftype(r, c)),
                          row[static_cast<std::size_t>(c)]);
        rows.push_back(std::move(row));
    }
}

void PostgresConnection::execRaw(std::string_view sql, const std::vector<Value>& params) {
    (void)queryRaw(sql, params);
}

std::vector<std::vector<Value>> PostgresConnection::queryRaw(std::string_view sql,
                                                             const std::vector<Value>& params) {
    std::vector<const Value*> values;
    for (const Value& v : params) values.push_back(&v);
    const std::string text(sql);
    // without parameters the text may hold several statements: the rows are the last one's
    send(text, params.empty() ? nullptr : &values);
    std::vector<std::vector<Value>> rows;
    ResultHandle first = nextResult();
    if (!first) throw DatabaseError(lostConnection());
    std::string failed;
    if (PQresultStatus(first.get()) == PGRES_FATAL_ERROR) failed = failure(first.get(), text);
    if (PQresultStatus(first.get()) == PGRES_TUPLES_OK) collectRows(first.get(), rows);
    const std::string later = lost_ ? std::string() : finishCommand(first.get(), text, &rows);
    if (failed.empty()) failed = later;
    if (!failed.empty()) throw DatabaseError(failed);
    return rows;
}

std::vector<const Value*> PostgresConnection::valuesOf(
    const TranslatedStep& step, const std::vector<BoundParam>& params) const {
    std::vector<const Value*> values;
    values.reserve(step.bindings.size());
    for (const Binding& b : step.bindings) {
        if (b.paramName.empty()) {
            values.push_back(&b.literal);
            continue;
        }
        const Value* v = findParam(params, b.paramName);
        if (!v) throw DatabaseError("ORA-01008: not all variables bound");
        values.push_back(v);
    }
    return values;
}

void PostgresConnection::beginUnit() {
    // Inside a transaction block a failed statement would spoil the whole block: each statement
    // runs in a savepoint, undone alone when it fails, as the server undoes a failed statement.
    // Outside one, a statement of several steps runs as a transaction of its own.
    unit_ = Unit::None;
    const PGTransactionStatusType s = PQtransactionStatus(conn_);
    if (s == PQTRANS_INTRANS) {
        execRaw("SAVEPOINT ctb_statement");
        unit_ = Unit::Savepoint;
    }
}

void PostgresConnection::endUnit(bool ok) {
    const Unit unit = unit_;
    unit_ = Unit::None;
    if (unit == Unit::None || lost_) return;
    // A statement that ended the transaction itself took the savepoint with it.
    if (unit == Unit::Savepoint && !inTransaction()) return;
    const char* sql = nullptr;
    if (unit == Unit::Savepoint)
        sql = ok ? "RELEASE SAVEPOINT ctb_statement"
                 : "ROLLBACK TO SAVEPOINT ctb_statement; RELEASE SAVEPOINT ctb_statement";
    else
        sql = ok ? "COMMIT" : "ROLLBACK";
    if (ok) {
        execRaw(sql);
        return;
    }
    try {
        execRaw(sql);
    } catch (const DatabaseError&) {
        // the statement's own failure is the one to report
    }
}

void PostgresConnection::streamEnded(bool ok) {
    streaming_ = nullptr;
    endUnit(ok);
}

void PostgresConnection::abandonStream() {
    if (lost_) {
        streaming_ = nullptr;
        return;
    }
    // Outside a transaction the server stops working on the rest at once; inside one a cancel
    // would spoil the transaction, so the rest is read and dropped.
    if (!streamInTransaction_ && unit_ == Unit::None) {
        if (PGcancel* cancel = PQgetCancel(conn_)) {
            char reason[256];
            PQcancel(cancel, reason, sizeof reason);
            PQfreeCancel(cancel);
        }
    }
    drain();
    streaming_ = nullptr;
    if (PQstatus(conn_) == CONNECTION_BAD) {
        lostConnection();
        return;
    }
    try {
        endUnit(true);
    } catch (const DatabaseError&) {
        // a cursor released early has no one to tell
    }
}

std::unique_ptr<Cursor> PostgresConnection::execute(std::string_view sql,
                                                    const std::vector<BoundParam>& params) {
    ready();
    auto translated = statementTranslator()->translate(sql, *this);
    if (!translated || translated->steps.empty())
        throw DatabaseError("ORA-00900: invalid SQL statement");
    const auto& steps = translated->steps;
    for (const auto& step : steps) (void)valuesOf(step, params);  // every parameter bound

    beginUnit();
    if (unit_ == Unit::None && steps.size() > 1) {
        execRaw("BEGIN");
        unit_ = Unit::Transaction;
    }
    long long changed = 0;
    bool anyChange = false;
    try {
        for (std::size_t s = 0; s < steps.size(); ++s) {
            const TranslatedStep& step = steps[s];
            const bool last = s + 1 == steps.size();
            streamInTransaction_ = inTransaction() && unit_ != Unit::Transaction;
            ResultHandle first = start(step.sql, valuesOf(step, params), last);
            const ExecStatusType status = PQresultStatus(first.get());
            if (status == PGRES_FATAL_ERROR || status == PGRES_NONFATAL_ERROR) {
                const std::string message = failure(first.get(), step.sql);
                if (!lost_) (void)finishCommand(first.get(), step.sql, nullptr);
                throw DatabaseError(message);
            }
            if (last && (status == PGRES_SINGLE_TUPLE || status == PGRES_TUPLES_OK)) {
                if (anyChange) rowsAffected_ = changed;
                auto cursor = std::make_unique<PostgresCursor>(*this, std::move(first),
                                                               step.columns, step.sql);
                return cursor;
            }
            if (status == PGRES_COMMAND_OK) {
                const char* count = PQcmdTuples(first.get());
                if (count && *count) {
                    changed += std::atoll(count);
                    anyChange = true;
                }
            }
            const bool runnable = status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK ||
                                  status == PGRES_SINGLE_TUPLE;
            const std::string failed = finishCommand(first.get(), step.sql, nullptr);
            if (!failed.empty()) throw DatabaseError(failed);
            if (!runnable) throw DatabaseError("ORA-00900: invalid SQL statement");
        }
    } catch (...) {
        endUnit(false);
        throw;
    }
    endUnit(true);
    if (anyChange) rowsAffected_ = changed;
    return nullptr;
}

}  // namespace engine::postgres
