/*
 * Turns PostgreSQL failures into the server's error texts. reportOf copies libpq's diagnostic
 * fields into a ServerReport. serverMessage passes a message that already starts with "ORA-"
 * through unchanged. Otherwise caseOf picks a sub-case from the SQLSTATE, the message, the raising
 * C function and the statement's verb, and the text is looked up in kMappings by "SQLSTATE/case"
 * first, then by the bare SQLSTATE, before fill substitutes the constraint, column or identifier
 * names. Unmapped codes, and entries with empty text, become an ORA-00600 text carrying
 * PostgreSQL's own message. endsConnection reuses the table to spot lost connections, while
 * connectFailure classifies libpq's connection error by phrases in its text.
 */
#include "engine/postgres/postgres_error.h"

#include <libpq-fe.h>

#include <cstdlib>

#include "engine/date_time.h"
#include "engine/text_rules.h"

namespace engine::postgres {
namespace {

// The server's message by SQLSTATE, or by "SQLSTATE/case" where one SQLSTATE stands for several
// of the server's errors. {constraint} is OWNER.NAME of the constraint, {column} the column as
// "OWNER"."TABLE"."COLUMN", {name} the identifier the statement named; a part in parentheses
// whose name is unknown is left out. An empty text: no counterpart (the internal error).
struct Mapping {
    // Either a bare SQLSTATE or a SQLSTATE, a slash and a case name returned by caseOf. mappingFor
    // compares it exactly, so the case names here and in caseOf must match letter for letter.
    std::string_view key;
    std::string_view text;
};

// Searched linearly and the first match wins; every key appears once. Several SQLSTATEs share a
// text, and the connection-lost entries use PostgresError::kConnectionLost so that endsConnection
// can recognise them by comparing texts.
constexpr Mapping kMappings[] = {
    {"23505", "ORA-00001: unique constraint ({constraint}) violated"},
    {"23502", "ORA-01400: cannot insert NULL into ({column})"},
    {"23502/update", "ORA-01407: cannot update ({column}) to NULL"},
    {"23503", "ORA-02291: integrity constraint ({constraint}) violated - parent key not found"},
    {"23503/child", "ORA-02292: integrity constraint ({constraint}) violated - child record found"},
    {"23514", "ORA-02290: check constraint ({constraint}) violated"},
    {"55P03", "ORA-00054: resource busy and acquire with NOWAIT specified or timeout expired"},
    {"40P01", "ORA-00060: deadlock detected while waiting for resource"},
    {"40001", "ORA-08177: can't serialize access for this transaction"},
    {"57014", "ORA-01013: user requested cancel of current operation"},
    {"28000", "ORA-01017: invalid username/password; logon denied"},
    {"28P01", "ORA-01017: invalid username/password; logon denied"},
    {"42501", "ORA-01031: insufficient privileges"},
    {"22P02", "ORA-01722: invalid number"},
    {"22012", "ORA-01476: divisor is equal to zero"},
    {"22003", "ORA-01426: numeric overflow"},
    {"22003/precision", "ORA-01438: value larger than specified precision allowed for this column"},
    {"22001", "ORA-12899: value too large for column"},
    {"22007", "ORA-01858: a non-numeric character was found where a numeric was expected"},
    {"22008", "ORA-01841: (full) year must be between -4713 and +9999, and not be 0"},
    {"22008/month", "ORA-01843: not a valid month"},
    {"22008/day", "ORA-01847: day of month must be between 1 and last day of month"},
    {"22008/day-of-month", "ORA-01839: date not valid for month specified"},
    {"21000", "ORA-01427: single-row subquery returns more than one row"},
    {"42P01", "ORA-00942: table or view does not exist"},
    {"42703", "ORA-00904: {name}: invalid identifier"},
    {"42883", "ORA-00904: {name}: invalid identifier"},
    {"42883/operator", ""},  // no counterpart: an operator on types that have none
    {"42601", "ORA-00900: invalid SQL statement"},
    {"42P07", "ORA-00955: name is already used by an existing object"},
    {"42710", "ORA-00955: name is already used by an existing object"},
    {"25006", "ORA-16000: database open for read-only access"},
    {"53200", "ORA-04030: out of process memory"},
    {"53300", "ORA-00018: maximum number of sessions exceeded"},
    {"57P01", PostgresError::kConnectionLost},
    {"57P02", PostgresError::kConnectionLost},
    {"57P03", PostgresError::kConnectionLost},
    {"08000", PostgresError::kConnectionLost},
    {"08003", PostgresError::kConnectionLost},
    {"08006", PostgresError::kConnectionLost},
};

// Connections that could not be opened.
constexpr std::string_view kLoginDenied = "ORA-01017: invalid username/password; logon denied";
constexpr std::string_view kNoListener = "ORA-12541: TNS:no listener";
constexpr std::string_view kUnknownService =
    "ORA-12514: TNS:listener does not currently know of service requested in connect descriptor";
constexpr std::string_view kUnresolved =
    "ORA-12154: TNS:could not resolve the connect identifier specified";
constexpr std::string_view kStartingUp = "ORA-01033: ORACLE initialization or shutdown in progress";
// Same text as the 53300 entry, but used when libpq refuses the connection before any statement
// runs.
constexpr std::string_view kTooManySessions = "ORA-00018: maximum number of sessions exceeded";

bool contains(std::string_view text, std::string_view part) {
    return text.find(part) != std::string_view::npos;
}

// Empty both for a null result and for a field libpq does not have, so callers test for emptiness
// and never for null.
std::string field(const PGresult* r, int code) {
    const char* v = r ? PQresultErrorField(r, code) : nullptr;
    return v ? v : "";
}

// Only ASCII letters, digits and underscore count, so any other byte, including one above 0x7F,
// ends a word.
bool isWordChar(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
}

// The statement's words at parenthesis depth 0, upper case, outside literals, quoted names and
// comments, up to `count` of them.
std::vector<std::string> leadingWords(std::string_view sql, std::size_t count) {
    std::vector<std::string> words;
    int depth = 0;
    // Every branch advances i, so the loop ends. It also stops as soon as `count` words have been
    // collected.
    for (std::size_t i = 0; i < sql.size() && words.size() < count;) {
        const char c = sql[i];
        if (c == '-' && i + 1 < sql.size() && sql[i + 1] == '-') {
            while (i < sql.size() && sql[i] != '\n') ++i;
        } else if (c == '/' && i + 1 < sql.size() && sql[i + 1] == '*') {
            const auto end = sql.find("*/", i + 2);
            i = end == std::string_view::npos ? sql.size() : end + 2;
        } else if (c == '\'' || c == '"') {
            for (++i; i < sql.size() && sql[i] != c; ++i) {
            }
            // Steps past the closing quote. For an unclosed quote, i lands beyond the end, which
            // the loop condition accepts.
            ++i;
        } else if (c == '(') {
            ++depth;
            ++i;
        } else if (c == ')') {
            --depth;
            ++i;
        } else if (isWordChar(c)) {
            const std::size_t start = i;
            while (i < sql.size() && isWordChar(sql[i])) ++i;
            // Only words at depth 0 are kept, so verbs inside a parenthesised subquery or CTE body
            // are never taken for the statement's own verb.
            if (depth == 0) words.push_back(upperAscii(std::string(sql.substr(start, i - start))));
        } else {
            ++i;
        }
    }
    return words;
}

// INSERT, UPDATE, DELETE, SELECT ...: the statement's own verb, past a WITH clause.
std::string verbOf(std::string_view sql) {
    // Looks at no more than 64 top-level words. For example, "WITH x AS (SELECT 1) DELETE FROM t"
    // yields WITH, X, AS, DELETE, so DELETE is returned. The result is empty when none of the five
    // verbs appears.
    for (const std::string& w : leadingWords(sql, 64))
        if (w == "INSERT" || w == "UPDATE" || w == "DELETE" || w == "SELECT" || w == "MERGE")
            return w;
    return {};
}

// The double-quoted names in a message, in order.
std::vector<std::string> quotedNames(std::string_view message) {
    std::vector<std::string> names;
    // Pairs quotes from left to right: `key "a" on "b"` gives a, then b. An unmatched final quote
    // is dropped.
    for (std::size_t i = message.find('"'); i != std::string_view::npos;) {
        const auto end = message.find('"', i + 1);
        if (end == std::string_view::npos) break;
        names.emplace_back(message.substr(i + 1, end - i - 1));
        i = message.find('"', end + 1);
    }
    return names;
}

// The word after `lead` in the message ("column t.x does not exist" -> "t.x").
std::string wordAfter(std::string_view message, std::string_view lead) {
    const auto at = message.find(lead);
    if (at == std::string_view::npos) return {};
    std::size_t i = at + lead.size();
    const std::size_t start = i;
    while (i < message.size() && (isWordChar(message[i]) || message[i] == '.')) ++i;
    return std::string(message.substr(start, i - start));
}

// "a.b" -> "A"."B", the server's way of naming an identifier in a message.
std::string serverIdentifier(const std::string& name) {
    if (name.empty()) return {};
    std::string out;
    std::size_t start = 0;
    while (true) {
        const auto dot = name.find('.', start);
        // On the last part, dot is npos, so dot - start wraps around and substr takes the rest.
        // For example, "a.b" becomes "A"."B".
        out += "\"" + upperAscii(name.substr(start, dot - start)) + "\"";
        if (dot == std::string::npos) break;
        out += ".";
        start = dot + 1;
    }
    return out;
}

// The identifier an undefined column or function names.
std::string undefinedName(const ServerReport& r) {
    // The report's column field is preferred. For 42883, the name is read after "function " and
    // stops at the parenthesis ("function foo(integer) does not exist" gives foo). Otherwise the
    // first quoted name is used, and failing that, the word after "column ".
    if (!r.column.empty()) return r.column;
    if (r.sqlstate == "42883") {
        std::string name = wordAfter(r.message, "function ");
        return name;
    }
    const auto quoted = quotedNames(r.message);
    if (!quoted.empty()) return quoted[0];
    return wordAfter(r.message, "column ");
}

// A date the server refused as out of range: which of its parts is wrong, from the input the
// message quotes (year first, or day first with the year last).
std::string dateCase(const ServerReport& r) {
    const auto quoted = quotedNames(r.message);
    if (quoted.empty()) return {};
    std::vector<long long> parts;
    std::vector<std::size_t> widths;
    const std::string& t = quoted[0];
    // Collects the first three runs of digits and their widths, cutting each run at 9 digits. For
    // example, "2023-02-30" gives 2023, 2 and 30 with widths 4, 2 and 2.
    for (std::size_t i = 0; i < t.size() && parts.size() < 3;) {
        if (t[i] >= '0' && t[i] <= '9') {
            const std::size_t start = i;
            long long v = 0;
            while (i < t.size() && t[i] >= '0' && t[i] <= '9' && i - start < 9)
                v = v * 10 + (t[i++] - '0');
            parts.push_back(v);
            widths.push_back(i - start);
        } else {
            ++i;
        }
    }
    if (parts.size() < 3) return {};
    long long y = 0, m = 0, d = 0;
    // A run of three or more digits marks the year. At the front it means year-month-day; at the
    // end it means day-month-year. When neither end qualifies, no case is returned.
    if (widths[0] >= 3) {
        y = parts[0], m = parts[1], d = parts[2];
    } else if (widths[2] >= 3) {
        d = parts[0], m = parts[1], y = parts[2];
    } else {
        return {};
    }
    // A year of 0 or above 9999 keeps the plain 22008 text. Otherwise month, day range and month
    // length are checked in that order, so "2023-02-30" passes the first two checks and ends as
    // "day-of-month".
    if (y == 0 || y > 9999) return {};
    if (m < 1 || m > 12) return "month";
    if (d < 1 || d > 31) return "day";
    if (d > DateTime::daysInMonth(static_cast<int>(y), static_cast<int>(m))) return "day-of-month";
    return {};
}

// Which of the server's errors the SQLSTATE stands for here.
std::string caseOf(const ServerReport& r, std::string_view statement) {
    const std::string& s = r.sqlstate;
    // A NOT NULL failure from an UPDATE gets its own text. Any other verb, including none at all,
    // keeps the insert text.
    if (s == "23502" && verbOf(statement) == "UPDATE") return "update";
    // For a foreign-key failure, INSERT means the parent is missing and DELETE means children
    // still refer to the row. For UPDATE and the rest, the number of quoted names in the message
    // decides.
    if (s == "23503") {
        const std::string verb = verbOf(statement);
        if (verb == "INSERT") return {};
        if (verb == "DELETE") return "child";
        // an update of a parent key names the parent table, the constraint and the child table;
        // one of a child's reference names the child and the constraint
        return quotedNames(r.message).size() >= 3 ? "child" : "";
    }
    // An overflow raised by apply_typmod, or one whose message mentions a numeric field overflow,
    // exceeds a column's declared precision rather than the number range.
    if (s == "22003" &&
        (r.sourceFunction == "apply_typmod" || contains(r.message, "numeric field overflow")))
        return "precision";
    if (s == "22008") return dateCase(r);
    // rfind with position 0 is a starts-with test. The "42883/operator" entry has empty text, so
    // it yields the internal error rather than falling back to the 42883 text.
    if (s == "42883" && (r.sourceFunction == "op_error" || r.message.rfind("operator", 0) == 0))
        return "operator";
    return {};
}

const Mapping* mappingFor(std::string_view key) {
    for (const Mapping& m : kMappings)
        if (m.key == key) return &m;
    return nullptr;
}

// Puts the report's names into a text; " (...)" around a name that is unknown goes.
std::string fill(std::string_view text, const ServerReport& r) {
    // Names are upper-cased as ASCII, and the schema, when known, prefixes both the constraint and
    // the column.
    const std::string owner = upperAscii(r.schema);
    // For example, schema app and constraint t_pk give APP.T_PK; with no schema, only T_PK.
    const std::string constraint =
        r.constraint.empty() ? std::string()
                             : (owner.empty() ? "" : owner + ".") + upperAscii(r.constraint);
    std::string column;
    if (!r.column.empty()) {
        // For example, schema app, table t and column x give "APP"."T"."X", with each known part
        // quoted separately.
        if (!owner.empty()) column += "\"" + owner + "\".";
        if (!r.table.empty()) column += "\"" + upperAscii(r.table) + "\".";
        column += "\"" + upperAscii(r.column) + "\"";
    }
    // {name} is computed for every text, even texts that carry no such placeholder.
    const std::pair<std::string_view, std::string> parts[] = {
        {"{constraint}", constraint},
        {"{column}", column},
        {"{name}", serverIdentifier(undefinedName(r))},
    };
    std::string out(text);
    for (const auto& [placeholder, value] : parts) {
        // Only the first occurrence of each placeholder is replaced; no text in the table holds
        // one twice.
        const auto at = out.find(placeholder);
        if (at == std::string::npos) continue;
        if (!value.empty()) {
            out.replace(at, placeholder.size(), value);
        } else if (at >= 2 && out.compare(at - 2, 2, " (") == 0 &&
                   out.compare(at + placeholder.size(), 1, ")") == 0) {
            // Erases " (", the placeholder and ")". For example, "check constraint ({constraint})
            // violated" with no constraint becomes "check constraint violated".
            out.erase(at - 2, placeholder.size() + 3);
        } else {
            // A placeholder that is not wrapped in parentheses, such as {name}, becomes an empty
            // quoted name.
            out.replace(at, placeholder.size(), "\"\"");
        }
    }
    return out;
}

}  // namespace

// Every field missing from the result is left empty, and a null result gives an entirely empty
// report.
ServerReport PostgresError::reportOf(const PGresult* result) {
    ServerReport r;
    r.sqlstate = field(result, PG_DIAG_SQLSTATE);
    r.message = field(result, PG_DIAG_MESSAGE_PRIMARY);
    r.schema = field(result, PG_DIAG_SCHEMA_NAME);
    r.table = field(result, PG_DIAG_TABLE_NAME);
    r.column = field(result, PG_DIAG_COLUMN_NAME);
    r.constraint = field(result, PG_DIAG_CONSTRAINT_NAME);
    r.sourceFunction = field(result, PG_DIAG_SOURCE_FUNCTION);
    // When there is no primary message, libpq's full error text is used instead, with trailing
    // newlines removed.
    if (r.message.empty() && result) {
        r.message = PQresultErrorMessage(result);
        while (!r.message.empty() && r.message.back() == '\n') r.message.pop_back();
    }
    return r;
}

std::string PostgresError::serverMessage(const PGresult* result, std::string_view statement) {
    return serverMessage(reportOf(result), statement);
}

std::string PostgresError::serverMessage(const ServerReport& r, std::string_view statement) {
    // raised as the server's own text by a server function
    if (r.message.compare(0, 4, "ORA-") == 0) return r.message;
    const std::string refined = caseOf(r, statement);
    const Mapping* m = nullptr;
    // The refined key, for example "22008/month", is tried first. A case with no entry of its own
    // falls back to the bare SQLSTATE.
    if (!refined.empty()) m = mappingFor(r.sqlstate + "/" + refined);
    if (!m) m = mappingFor(r.sqlstate);
    if (m && !m->text.empty()) return fill(m->text, r);
    // For example, SQLSTATE XX000 with message "boom" gives "ORA-00600: internal error code,
    // arguments: [XX000: boom]". With no SQLSTATE, only the message appears inside the brackets.
    return "ORA-00600: internal error code, arguments: [" +
           (r.sqlstate.empty() ? std::string() : r.sqlstate + ": ") + r.message + "]";
}

bool PostgresError::endsConnection(std::string_view sqlstate) {
    const Mapping* m = mappingFor(sqlstate);
    // An unmapped SQLSTATE never counts as a lost connection.
    return m && m->text == kConnectionLost;
}

std::string PostgresError::connectFailure(PGconn* connection,
                                          const std::vector<std::string>& secrets) {
    // libpq gives no connection object only when it cannot allocate one, which is reported here as
    // out of memory.
    if (!connection) return "ORA-04030: out of process memory";
    std::string reason = PQerrorMessage(connection);
    while (!reason.empty() && (reason.back() == '\n' || reason.back() == ' ')) reason.pop_back();
    // This is the default when no phrase matches. Checks run in order and the first match decides,
    // so a missing database outranks authentication phrases. The login-denied branch returns at
    // once without libpq's reason.
    std::string_view code = kUnresolved;
    if (contains(reason, "database \"") && contains(reason, "does not exist"))
        code = kUnknownService;
    else if (contains(reason, "starting up") || contains(reason, "shutting down") ||
             contains(reason, "in recovery mode"))
        code = kStartingUp;
    else if (contains(reason, "too many clients") || contains(reason, "connection slots"))
        code = kTooManySessions;
    // a password asked for and missing, or given and refused: the login is wrong (and which
    // part of it is not said)
    else if (PQconnectionNeedsPassword(connection) || contains(reason, "authentication failed") ||
             contains(reason, "no password supplied") ||
             (contains(reason, "role \"") && contains(reason, "does not exist")) ||
             contains(reason, "no pg_hba.conf entry") || PQconnectionUsedPassword(connection))
        return std::string(kLoginDenied);
    else if (contains(reason, "could not translate host name"))
        code = kUnresolved;
    else if (contains(reason, "Connection refused") || contains(reason, "No such file") ||
             contains(reason, "timeout expired") || contains(reason, "could not connect"))
        code = kNoListener;
    // If libpq's text repeats any non-empty password, only the code is returned, so the password
    // never reaches the message.
    for (const std::string& secret : secrets)
        if (!secret.empty() && contains(reason, secret)) return std::string(code);
    // Otherwise returns the code, followed by libpq's reason on a second line when there is one.
    return reason.empty() ? std::string(code) : std::string(code) + "\n" + reason;
}

}  // namespace engine::postgres
