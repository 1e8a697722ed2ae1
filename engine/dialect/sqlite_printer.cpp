/*
 * Turns parsed statement pieces into SQLite SQL text, writing most of the server's semantics as
 * calls to the ctb_* functions installed on each connection. Each printer method returns one
 * fragment (a literal, a conversion, an arithmetic chain, a row limit, a stored value), and
 * callers splice the fragments together. Long argument lists are split into groups of kGroup so a
 * call stays under SQLite's argument limit. Calls of the dialect's built-in functions go through
 * builtinCall, which follows the function table's SQLite writing: a plain call, a date or non-date
 * variant, or a write* method that receives the printer and recurses through expr, args, window
 * and convertedTo.
 */
#include "engine/dialect/sqlite_printer.h"

#include <sqlite3.h>

#include <algorithm>

#include "engine/dialect/function_table.h"
#include "engine/dialect/sql_functions.h"
#include "engine/server_errors.h"
#include "engine/text_rules.h"

namespace engine::dialect {

namespace {

// A format model that formats a date (as opposed to a number). Digit places (9, 0) make a
// number model, whatever else it holds (99MI is a number with a trailing sign).
bool isDateFormat(const Expr& fmt) {
    // Only a string literal can be inspected, so a format held in a column or parameter counts as
    // a number model here.
    if (fmt.kind != Expr::Kind::String) return false;
    std::string f;
    bool quoted = false;
    // The quote toggles before the test, so both quotes and everything between them are dropped:
    // for '"Day" 999' f is " 999", a number model.
    for (char c : upperAscii(fmt.op)) {
        if (c == '"') quoted = !quoted;
        if (!quoted) f += c;
    }
    // Digit places win over date letters: '99MI' contains MI but returns false here.
    if (f.find_first_of("09") != std::string::npos) return false;
    // Plain substring search, so once no digit place is present any single D, Y, J, Q or W is
    // enough to make a date model.
    for (const char* t : {"YY", "MM", "DD", "HH", "MI", "SS", "MON", "DAY", "RR", "Q", "WW", "J",
                          "IW", "IY", "CC", "W", "D", "Y"})
        if (f.find(t) != std::string::npos) return true;
    return false;
}

const char* const kNoop = "PRAGMA ctb_no_operation";

// SQLite takes at most 127 arguments in a call and nests calls about thirty deep: long lists go
// in groups.
constexpr std::size_t kGroup = 100;

// ctb_concat(a, b, ...) in groups (concatenation does not care how it is grouped).
std::string groupedConcat(std::vector<std::string> parts) {
    // The do-while wraps even a single part in ctb_concat once; parts must not be empty. 250 parts
    // become three calls of 100, 100 and 50, then one ctb_concat of those three.
    do {
        std::vector<std::string> groups;
        for (std::size_t i = 0; i < parts.size(); i += kGroup) {
            std::string g = "ctb_concat(";
            for (std::size_t k = i; k < std::min(parts.size(), i + kGroup); ++k)
                g += (k > i ? ", " : "") + parts[k];
            groups.push_back(g + ")");
        }
        parts = std::move(groups);
    } while (parts.size() > 1);
    return parts.front();
}

// ops[k] is the operator in front of terms[k], so the slice [from, to) passed to ctb_chain carries
// the sign of the group's first term with it.
std::string chainCall(const std::string& ops, const std::vector<std::string>& terms,
                      std::size_t from, std::size_t to) {
    std::string r = "ctb_chain('" + ops.substr(from, to - from) + "'";
    for (std::size_t k = from; k < to; ++k) r += ", " + terms[k];
    return r + ")";
}

// terms[0] ops[1] terms[1] ops[2] ... left to right (ops[0] is the sign of terms[0]). Two terms
// are one call of ctb_add, ctb_sub, ctb_mul or ctb_div; more, one ctb_chain call per group.
// Sums of more than a group are added up group by group; products are carried from one group
// into the next.
std::string arithmeticChain(std::string ops, std::vector<std::string> terms) {
    // Only ops[1] picks the function here, and any operator other than +, - or * gives ctb_div.
    if (terms.size() == 2) {
        const char* f = ops[1] == '+'   ? "ctb_add("
                        : ops[1] == '-' ? "ctb_sub("
                        : ops[1] == '*' ? "ctb_mul("
                                        : "ctb_div(";
        return f + terms[0] + ", " + terms[1] + ")";
    }
    // A leading sign marks a sum. Each group keeps the signs of its own terms, so group results
    // can simply be added: 250 terms give three ctb_chain calls, then ctb_chain('+++', g1, g2,
    // g3). The loop repeats while more than 100 groups remain.
    if (ops[0] == '+' || ops[0] == '-') {
        while (terms.size() > kGroup) {
            std::string sums;
            std::vector<std::string> groups;
            for (std::size_t i = 0; i < terms.size(); i += kGroup) {
                groups.push_back(chainCall(ops, terms, i, std::min(terms.size(), i + kGroup)));
                sums += '+';
            }
            ops = std::move(sums);
            terms = std::move(groups);
        }
        return terms.size() == 1 ? terms.front() : chainCall(ops, terms, 0, terms.size());
    }
    // The first group takes up to 100 terms; each later one takes 99 new terms plus the running
    // product as its first argument, with '*' as its operator. With 250 terms the groups are
    // 0..99, 100..198 and 199..249, each call holding at most 100 arguments.
    std::string acc = chainCall(ops, terms, 0, std::min(terms.size(), kGroup));
    for (std::size_t i = kGroup; i < terms.size(); i += kGroup - 1) {
        const std::size_t to = std::min(terms.size(), i + kGroup - 1);
        std::vector<std::string> group{acc};
        group.insert(group.end(), terms.begin() + static_cast<std::ptrdiff_t>(i),
                     terms.begin() + static_cast<std::ptrdiff_t>(to));
        acc = chainCall("*" + ops.substr(i, to - i), group, 0, group.size());
    }
    return acc;
}

}  // namespace

// Quotes are doubled (O'Brien gives 'O''Brien'), and "a\0b" becomes 'a' || char(0) || 'b'.
std::string SqlitePrinter::quoteString(const std::string& s) {
    std::string r = "'";
    for (char c : s) {
        if (c == '\'') r += '\'';
        if (c == '\0') {
            // NUL cannot stand in SQLite's text: a char() call
            r += "' || char(0) || '";
            continue;
        }
        r += c;
    }
    return r + "'";
}

// Lowercased before quoting, so one qualified name always maps to the same SQLite function name.
std::string SqlitePrinter::routineFunctionName(const std::string& qualifiedName) {
    return quoteIdentifier(lowerAscii(qualifiedName));
}

// Numbered placeholders: n = 3 gives ?3, and the same number can appear more than once in the
// text.
std::string SqlitePrinter::placeholderText(std::size_t n) const { return "?" + std::to_string(n); }

std::string SqlitePrinter::textLiteral(const std::string& s) const { return quoteString(s); }

std::string SqlitePrinter::routineName(const std::string& qualifiedName) const {
    return routineFunctionName(qualifiedName);
}

// Every conversion wraps the value in one ctb_ call; a Conversion outside the four cases returns
// the value unchanged.
std::string SqlitePrinter::converted(Conversion c, const std::string& value) const {
    switch (c) {
        case Conversion::TextToNumber:
            return "ctb_to_number(" + value + ")";
        case Conversion::TextToDate:
            return "ctb_as_date(" + value + ")";
        case Conversion::NumberToText:
            return "ctb_to_char(" + value + ")";
        case Conversion::DateToText:
            return "ctb_to_char_date(" + value + ")";
    }
    return value;
}

std::string SqlitePrinter::paddedCollation() const { return " COLLATE ctb_padded"; }

std::string SqlitePrinter::arithmetic(std::string ops, std::vector<std::string> terms) const {
    return arithmeticChain(std::move(ops), std::move(terms));
}

std::string SqlitePrinter::concatenation(std::vector<std::string> parts) const {
    return groupedConcat(std::move(parts));
}

std::string SqlitePrinter::validDate(const std::string& value) const {
    return "ctb_valid_date(" + value + ")";
}

std::string SqlitePrinter::singleRow(const std::string& column, const std::string& select) const {
    // A scalar subquery: the selected column goes through ctb_one over the inner select's rows.
    return "(SELECT ctb_one(" + column + ") FROM (" + select + "))";
}

std::string SqlitePrinter::sysdate() const { return "ctb_sysdate()"; }

std::string SqlitePrinter::currentUser() const { return "ctb_user()"; }

// An empty window numbers rows in the order they reach it.
std::string SqlitePrinter::rownum() const { return "row_number() OVER ()"; }

std::string SqlitePrinter::rowid(const std::string& quotedAlias) const {
    return quotedAlias + ".rowid";
}

// Each (op, value) condition becomes ctb_rownum_limit(op, value); two or more are combined as
// min(...), e.g. min(ctb_rownum_limit('<', ?1), ctb_rownum_limit('<=', 10)). No conditions give an
// empty string.
std::string SqlitePrinter::rownumLimit(const QueryBlock& qb) {
    std::string r;
    for (const auto& [op, value] : qb.rownumConditions)
        r += (r.empty() ? "" : ", ") + std::string("ctb_rownum_limit(") + quoteString(op) + ", " +
             expr(*value) + ")";
    return qb.rownumConditions.size() > 1 ? "min(" + r + ")" : r;
}

// OFFSET 0 keeps SQLite from merging a limited subquery into a sorted outer query, which would
// sort before limiting
std::string SqlitePrinter::rowLimit(const std::string& count) const {
    return " LIMIT " + count + " OFFSET 0";
}

// OFFSET 0 keeps SQLite from merging the subquery into the query that reads it
std::string SqlitePrinter::computedApart() const { return " LIMIT -1 OFFSET 0"; }

std::string SqlitePrinter::stored(const std::string& value, const SourceColumn& column,
                                  const std::string& quotedName) const {
    // NUMBER(5,2) gives ctb_store_number(v, 5, 2). Text with a length goes through ctb_store_char
    // when blank-padded, otherwise ctb_store_text, with the quoted column name passed as a string
    // literal. Anything else is stored as written.
    if (column.type == SqlType::Number && column.precision > 0)
        return "ctb_store_number(" + value + ", " + std::to_string(column.precision) + ", " +
               std::to_string(column.scale) + ")";
    if (column.type == SqlType::Text && column.length > 0)
        return std::string(column.blankPadded ? "ctb_store_char(" : "ctb_store_text(") + value +
               ", " + std::to_string(column.length) + ", " + quoteString(quotedName) + ")";
    return value;
}

// SQLite keeps the server's type names as declared: the catalog reads them back
std::string SqlitePrinter::columnType(const std::string& serverType) const { return serverType; }

std::string SqlitePrinter::noOperation() const { return kNoop; }

std::string SqlitePrinter::transactionEnd(bool commit) {
    // A nonzero autocommit state means no transaction is open, where SQLite would reject COMMIT or
    // ROLLBACK with an error, so the no-op is returned.
    if (sqlite3_get_autocommit(db_)) return kNoop;
    return commit ? "COMMIT" : "ROLLBACK";
}

// ------------------------------------------------------------------ the dialect's functions

// A call of one of the dialect's functions as its SQLite writing in the function table says.
std::string SqlitePrinter::builtinCall(const Expr& e) {
    // A call with no function-table row is rejected as an invalid statement.
    if (!e.function) ServerErrors::raise(ServerError::InvalidStatement);
    const SqliteWriting& w = e.function->sqlite;
    switch (w.form) {
        case WriteForm::Call:
            // A named function object takes precedence over the plain name.
            return called(w.function ? w.function->name : w.name, e);
        case WriteForm::ByDate:
            // The variant follows the call's own result type, not the types of its arguments.
            return called(e.type == SqlType::Date ? w.dateFunction->name : w.function->name, e);
        case WriteForm::Custom:
            return w.custom(*this, e);
        case WriteForm::None:
            break;
    }
    // Reached for WriteForm::None; the error names the function by the first part of its name.
    ServerErrors::raise(ServerError::InternalError, {"no translation of " + e.names[0].text});
}

// name(args), with DISTINCT and the window of an aggregate or analytic call (the window written
// first, as every aggregate's).
std::string SqlitePrinter::called(const char* name, const Expr& e) {
    // The window text follows the closing parenthesis, as OVER does in SQLite.
    const std::string over = e.over ? window(*e.over) : "";
    return std::string(name) + "(" + (e.distinct ? "DISTINCT " : "") + args(e) + ")" + over;
}

std::string SqlitePrinter::writeNvl(SqlitePrinter& p, const Expr& e) {
    // The fallback is coerced to Date when the first argument is a date; otherwise no target type
    // is given.
    return "coalesce(" + p.expr(*e.args[0]) + ", " +
           p.coerced(*e.args[1],
                     e.args[0]->type == SqlType::Date ? SqlType::Date : SqlType::Unknown) +
           ")";
}

std::string SqlitePrinter::writeNvl2(SqlitePrinter& p, const Expr& e) {
    // Only the first argument's nullness is tested; its value is never part of the result.
    return "(CASE WHEN " + p.expr(*e.args[0]) + " IS NOT NULL THEN " + p.expr(*e.args[1]) +
           " ELSE " + p.expr(*e.args[2]) + " END)";
}

std::string SqlitePrinter::writeCoalesce(SqlitePrinter& p, const Expr& e) {
    // One argument is written bare because SQLite's coalesce needs at least two.
    return e.args.size() == 1 ? p.expr(*e.args[0]) : "coalesce(" + p.args(e) + ")";
}

std::string SqlitePrinter::writeDecode(SqlitePrinter& p, const Expr& e) {
    // the subject and every search value are compared as the type of the first search value
    const auto n = e.args.size();
    const Expr& subject = *e.args[0];
    // The first search value's type decides the comparison type for the subject and every search
    // value.
    const SqlType as = e.args[1]->type;
    auto converted = [&](const Expr& x) {
        if (x.kind == Expr::Kind::Null) return p.expr(x);
        if (as == SqlType::Number && x.type != SqlType::Number)
            return "ctb_to_number(" + p.expr(x) + ")";
        if (as == SqlType::Date && x.type != SqlType::Date) return "ctb_as_date(" + p.expr(x) + ")";
        if (as == SqlType::Text && x.type == SqlType::Number)
            return "ctb_to_char(" + p.expr(x) + ")";
        if (as == SqlType::Text && x.type == SqlType::Date)
            return "ctb_to_char_date(" + p.expr(x) + ")";
        return p.expr(x);
    };
    std::string r = "(CASE";
    std::size_t i = 1;
    // Pairs start at index 1, and a leftover argument is the default. For decode(x, 1, 'a', 2,
    // 'b', 'z'), n = 6: the pairs are at i = 1 and i = 3, and at i = 5 the ELSE branch is 'z'.
    for (; i + 1 < n; i += 2) {
        const Expr& search = *e.args[i];
        // the subject is written again in every branch (its placeholders with it)
        std::string cond = converted(subject);
        // IS rather than =, so a NULL subject matches a NULL search value as DECODE requires.
        if (search.kind == Expr::Kind::Null)
            cond += " IS NULL";
        else
            cond += " IS " + converted(search);
        r += " WHEN " + cond + " THEN " + p.convertedTo(*e.args[i + 1], e.type);
    }
    if (i < n) r += " ELSE " + p.convertedTo(*e.args[i], e.type);
    return r + " END)";
}

std::string SqlitePrinter::writeToChar(SqlitePrinter& p, const Expr& e) {
    const SqliteWriting& w = e.function->sqlite;
    // For to_char(textCol, 'YYYY-MM'), the format literal alone selects the date variant.
    const bool date =
        e.args[0]->type == SqlType::Date || (e.args.size() == 2 && isDateFormat(*e.args[1]));
    return p.called(date ? w.dateFunction->name : w.function->name, e);
}

std::string SqlitePrinter::writeTrim(SqlitePrinter& p, const Expr& e) {
    const char* trim = e.function->sqlite.function->name;
    const auto n = e.args.size();
    // With more than one argument, or any mode other than BOTH, the three-argument form is used:
    // value, trim set (default ' '), then the first character of e.op, e.g. 'B' for BOTH.
    if (n == 1 && e.op == "BOTH") return p.called(trim, e);
    return std::string(trim) + "(" + p.expr(*e.args[0]) + ", " +
           (n > 1 ? p.expr(*e.args[1]) : "' '") + ", " + quoteString(e.op.substr(0, 1)) + ")";
}

// every argument as the type of the first
std::string SqlitePrinter::greatestOrLeast(const char* name, const Expr& e) {
    // A single argument is written bare, since SQLite's one-argument max and min are aggregates.
    if (e.args.size() == 1) return expr(*e.args[0]);
    std::string r = std::string(name) + "(";
    for (std::size_t i = 0; i < e.args.size(); ++i)
        r += (i ? ", " : "") + convertedTo(*e.args[i], e.args[0]->type);
    return r + ")";
}

std::string SqlitePrinter::writeGreatest(SqlitePrinter& p, const Expr& e) {
    return p.greatestOrLeast("max", e);
}

std::string SqlitePrinter::writeLeast(SqlitePrinter& p, const Expr& e) {
    return p.greatestOrLeast("min", e);
}

std::string SqlitePrinter::writeCast(SqlitePrinter& p, const Expr& e) {
    const std::string v = p.expr(*e.args[0]);
    if (e.type == SqlType::Number) return "ctb_to_number(" + v + ")";
    if (e.type == SqlType::Date) return "ctb_to_date(" + v + ")";
    // A text cast picks the date writer only when the operand is a date.
    return e.args[0]->type == SqlType::Date ? "ctb_to_char_date(" + v + ")"
                                            : "ctb_to_char(" + v + ")";
}

std::string SqlitePrinter::writeExtract(SqlitePrinter& p, const Expr& e) {
    // The field named by the first argument's op text is passed as a string literal.
    return std::string(e.function->sqlite.function->name) + "(" + quoteString(e.args[0]->op) +
           ", " + p.expr(*e.args[1]) + ")";
}

// aggregates and analytic functions
std::string SqlitePrinter::writeSum(SqlitePrinter& p, const Expr& e) {
    const std::string distinct = e.distinct ? "DISTINCT " : "";
    const std::string over = e.over ? p.window(*e.over) : "";
    // The argument goes through numeric, and the function name comes from the table row.
    return std::string(e.function->sqlite.function->name) + "(" + distinct + p.numeric(*e.args[0]) +
           ")" + over;
}

std::string SqlitePrinter::writeAvg(SqlitePrinter& p, const Expr& e) {
    const std::string distinct = e.distinct ? "DISTINCT " : "";
    const std::string over = e.over ? p.window(*e.over) : "";
    // The window stays inside the ctb_num parentheses, because OVER belongs to avg and the wrapper
    // applies to its result.
    return "ctb_num(avg(" + distinct + p.numeric(*e.args[0]) + ")" + over + ")";
}

std::string SqlitePrinter::writeCount(SqlitePrinter& p, const Expr& e) {
    const std::string distinct = e.distinct ? "DISTINCT " : "";
    const std::string over = e.over ? p.window(*e.over) : "";
    // COUNT(*) ignores DISTINCT and writes no argument.
    return std::string("count(") + (e.starArg ? "*" : distinct + p.expr(*e.args[0])) + ")" + over;
}

std::string SqlitePrinter::writeNtile(SqlitePrinter& p, const Expr& e) {
    const std::string distinct = e.distinct ? "DISTINCT " : "";
    const std::string over = e.over ? p.window(*e.over) : "";
    // The bucket count first passes through the table row's function; its result is ntile's
    // argument.
    return "ntile(" + std::string(e.function->sqlite.function->name) + "(" + p.expr(*e.args[0]) +
           "))" + over;
}

}  // namespace engine::dialect
