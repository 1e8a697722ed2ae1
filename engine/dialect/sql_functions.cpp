/*
 * Implements, as SQLite callbacks, the dialect's arithmetic, conversions, text, date and ROWNUM
 * functions, a blank-padded collation, a windowed SUM and a single-row-subquery aggregate. Each
 * callback reads its arguments through text, number and date, which follow the session's NLS
 * settings reached through RoutineBridge::contextOf. It runs any step that can throw inside
 * guarded, which turns a Failure or std::exception into an SQLite error result. Numeric results go
 * through resultNumber, which returns whole values below 9e15 as integers and others as doubles.
 * install registers kSupport, the ctb_padded collation and each SqlFunction that
 * FunctionTable::all() points to; session-dependent functions expect the handle to have been set
 * up through RoutineBridge.
 */
#include "engine/dialect/sql_functions.h"

#include <sqlite3.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "engine/database_error.h"
#include "engine/dialect/calendar.h"
#include "engine/dialect/date_text.h"
#include "engine/dialect/function_table.h"
#include "engine/dialect/number_text.h"
#include "engine/dialect/routine_bridge.h"
#include "engine/dialect/text_utf8.h"
#include "engine/routine_registry.h"
#include "engine/server_errors.h"
#include "engine/server_state.h"
#include "engine/sqlite/sqlite_value.h"

namespace engine::dialect {

namespace {

// ---- helpers

struct Failure {
    // The complete error text that guarded hands to sqlite3_result_error.
    std::string message;
};

// Builds a Failure from the error's standard text; being [[noreturn]] lets number() leave its
// default case without a return.
[[noreturn]] void fail(ServerError error) { throw Failure{ServerErrors::text(error)}; }

// Goes from the call's context to the connection handle and then to the routine context
// RoutineBridge keeps for that handle; every session-dependent helper below passes through here.
RoutineContext& session(sqlite3_context* ctx) {
    return RoutineBridge::contextOf(sqlite3_context_db_handle(ctx));
}

// An absent or empty NLS_DATE_FORMAT falls back to DD/MM/YYYY, so a session that never set it
// reads and writes dates in that form.
std::string dateFormat(sqlite3_context* ctx) {
    if (auto* f = session(ctx).state().get<std::string>("NLS_DATE_FORMAT"); f && !f->empty())
        return *f;
    return "DD/MM/YYYY";
}

// The session's decimal and group characters (NLS_NUMERIC_CHARACTERS, decimal first).
struct NumericCharacters {
    // Defaults kept whenever NLS_NUMERIC_CHARACTERS is missing or shorter than two bytes.
    char decimal = '.';
    char group = ',';
};

// Takes the first two bytes of the setting, decimal then group: ",." gives decimal ',' and group
// '.'. A one-byte value leaves both defaults in place.
NumericCharacters numericCharacters(sqlite3_context* ctx) {
    NumericCharacters n;
    if (auto* f = session(ctx).state().get<std::string>("NLS_NUMERIC_CHARACTERS");
        f && f->size() >= 2) {
        n.decimal = (*f)[0];
        n.group = (*f)[1];
    }
    return n;
}

// For callers that need only the decimal character, such as number parsing without a format.
char decimalSeparator(sqlite3_context* ctx) { return numericCharacters(ctx).decimal; }

// A whole number from a double, held within ±2^53 (beyond it no position or count means
// anything, and the conversion of a larger double would be undefined).
long long wholeNumber(double v) {
    // NaN maps to 0, since it has no whole value to truncate to.
    if (std::isnan(v)) return 0;
    // Truncates toward zero before clamping: -3.7 gives -3, and 1e300 gives 2^53.
    v = std::trunc(v);
    if (v > 9007199254740992.0) return 9007199254740992LL;
    if (v < -9007199254740992.0) return -9007199254740992LL;
    return static_cast<long long>(v);
}

bool isNull(sqlite3_value* v) { return sqlite3_value_type(v) == SQLITE_NULL; }

// A text argument; a number is written as TO_CHAR writes it without a format.
std::string text(sqlite3_context* ctx, sqlite3_value* v) {
    // NULL becomes the empty string, so callers that must tell null from empty check isNull first.
    // Integers are written in plain decimal, and floats through NumberText with the session's
    // decimal character.
    switch (sqlite3_value_type(v)) {
        case SQLITE_NULL:
            return {};
        case SQLITE_INTEGER:
            return std::to_string(sqlite3_value_int64(v));
        case SQLITE_FLOAT:
            return NumberText::toText(sqlite3_value_double(v), decimalSeparator(ctx));
        default: {
            const auto* t = reinterpret_cast<const char*>(sqlite3_value_text(v));
            // The byte count is read after sqlite3_value_text so that it measures the converted
            // text; copying by length keeps any embedded zero bytes.
            return t ? std::string(t, static_cast<std::size_t>(sqlite3_value_bytes(v)))
                     : std::string();
        }
    }
}

// A number argument; text is converted as the server converts it (ORA-01722 when it cannot).
double number(sqlite3_context* ctx, sqlite3_value* v) {
    // Integers are widened to double, and beyond 2^53 they lose low digits. NULL and BLOB fall to
    // the default case and report InvalidNumber, so every caller screens out nulls before calling
    // this.
    switch (sqlite3_value_type(v)) {
        case SQLITE_INTEGER:
            return static_cast<double>(sqlite3_value_int64(v));
        case SQLITE_FLOAT:
            return sqlite3_value_double(v);
        case SQLITE_TEXT: {
            auto n = NumberText::parse(text(ctx, v), decimalSeparator(ctx));
            if (!n) fail(ServerError::InvalidNumber);
            if (std::isinf(*n)) fail(ServerError::NumericOverflow);
            return *n;
        }
        default:
            fail(ServerError::InvalidNumber);
    }
}

// A date argument: a day count, or text read with the session's date format.
double date(sqlite3_context* ctx, sqlite3_value* v) {
    // Text is parsed with the session's date format and clock, and a BLOB is rejected as
    // InconsistentTypes(DATE, BLOB). Any other value is read as a day count.
    if (sqlite3_value_type(v) == SQLITE_TEXT)
        return DateText::parse(text(ctx, v), dateFormat(ctx), session(ctx).now());
    if (sqlite3_value_type(v) == SQLITE_BLOB)
        throw Failure{ServerErrors::message(ServerError::InconsistentTypes, {"DATE", "BLOB"})};
    return sqlite3_value_double(v);
}

using sqlite::resultText;

// The server's numbers stop short of 1e126: beyond is its numeric overflow.
constexpr double kNumberLimit = 1e126;

// The negated comparison also rejects NaN as NumericOverflow. After normalizing, 3.0 is returned
// as integer 3, 2.5 as a double, and 1e16 as a double because it is not below 9e15.
void resultNumber(sqlite3_context* ctx, double v) {
    if (!(std::fabs(v) < kNumberLimit)) fail(ServerError::NumericOverflow);
    v = NumberText::normalize(v);
    if (std::fabs(v) < 9e15 && v == std::trunc(v))
        sqlite3_result_int64(ctx, static_cast<sqlite3_int64>(v));
    else
        sqlite3_result_double(ctx, v);
}

// Keeps C++ exceptions from unwinding through SQLite's C frames. Failure does not derive from
// std::exception, so it needs its own handler, and it is caught first to keep its prepared
// message.
template <typename F>
void guarded(sqlite3_context* ctx, F&& f) {
    try {
        f();
    } catch (const Failure& e) {
        sqlite3_result_error(ctx, e.message.c_str(), -1);
    } catch (const std::exception& e) {
        sqlite3_result_error(ctx, e.what(), -1);
    }
}

// Used by functions whose result is null as soon as any argument is null.
bool anyNull(int argc, sqlite3_value** argv) {
    for (int i = 0; i < argc; ++i)
        if (isNull(argv[i])) return true;
    return false;
}

// ---- numbers

void fnNum(sqlite3_context* ctx, int, sqlite3_value** argv) {
    // Integers and nulls pass unchanged. A float or text goes through number and resultNumber, so
    // '12' and 2.0 both come back as integer 12 and 2, while 'x' raises InvalidNumber.
    const int t = sqlite3_value_type(argv[0]);
    if (t == SQLITE_INTEGER || t == SQLITE_NULL) {
        sqlite3_result_value(ctx, argv[0]);
        return;
    }
    guarded(ctx, [&] { resultNumber(ctx, number(ctx, argv[0])); });
}

// The decimal places an amount of magnitude m carries: 15 significant digits.
int placesFor(double m) {
    if (m == 0 || !std::isfinite(m)) return 15;
    return 14 - static_cast<int>(std::floor(std::log10(m)));
}

// a + b rounded to the precision of the larger operand, so that amounts that cancel give 0 as
// the server's decimal numbers do. Whole numbers add exactly (as exactly as a double holds them).
double decimalSum(double a, double b) {
    // Example: 0.1 + 0.2 = 0.30000000000000004. The larger operand 0.2 gives placesFor = 14 - (-1)
    // = 15, so the sum is rounded to 15 places and becomes 0.3.
    const double r = a + b;
    if (a == std::trunc(a) && b == std::trunc(b)) return r;
    return NumberText::roundDecimal(r, placesFor(std::max(std::fabs(a), std::fabs(b))));
}

// a + b (or a - b) rounded to the precision of the larger operand, so that amounts that
// cancel give 0 as the server's decimal numbers do.
void addImpl(sqlite3_context* ctx, sqlite3_value** argv, int sign) {
    // A null on either side gives null before any conversion, so null never reaches number().
    if (isNull(argv[0]) || isNull(argv[1])) return sqlite3_result_null(ctx);
    // Two integers add exactly in int64. On overflow, such as INT64_MAX + 1, control falls through
    // to the double path, where the result exceeds 9e15 and comes back as a double.
    if (sqlite3_value_type(argv[0]) == SQLITE_INTEGER &&
        sqlite3_value_type(argv[1]) == SQLITE_INTEGER) {
        sqlite3_int64 r;
        const sqlite3_int64 a = sqlite3_value_int64(argv[0]), b = sqlite3_value_int64(argv[1]);
        if (!(sign > 0 ? __builtin_add_overflow(a, b, &r) : __builtin_sub_overflow(a, b, &r)))
            return sqlite3_result_int64(ctx, r);
    }
    guarded(ctx, [&] {
        const double a = number(ctx, argv[0]), b = number(ctx, argv[1]);
        // Subtraction adds -b so that both operations share decimalSum's rounding.
        resultNumber(ctx, decimalSum(a, sign > 0 ? b : -b));
    });
}

void fnAdd(sqlite3_context* ctx, int, sqlite3_value** argv) { addImpl(ctx, argv, 1); }
void fnSub(sqlite3_context* ctx, int, sqlite3_value** argv) { addImpl(ctx, argv, -1); }

// Same exact-integer path as addImpl, but the double product is not rounded to an operand's
// precision.
void fnMul(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (isNull(argv[0]) || isNull(argv[1])) return sqlite3_result_null(ctx);
    if (sqlite3_value_type(argv[0]) == SQLITE_INTEGER &&
        sqlite3_value_type(argv[1]) == SQLITE_INTEGER) {
        sqlite3_int64 r;
        if (!__builtin_mul_overflow(sqlite3_value_int64(argv[0]), sqlite3_value_int64(argv[1]), &r))
            return sqlite3_result_int64(ctx, r);
    }
    guarded(ctx, [&] { resultNumber(ctx, number(ctx, argv[0]) * number(ctx, argv[1])); });
}

// The divisor is converted and tested first, so a zero divisor reports DivisorIsZero before the
// dividend is converted. 7/2 gives 3.5, and 6/3 gives integer 2 through resultNumber.
void fnDiv(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    if (anyNull(argc, argv)) return sqlite3_result_null(ctx);
    guarded(ctx, [&] {
        const double b = number(ctx, argv[1]);
        if (b == 0) fail(ServerError::DivisorIsZero);
        resultNumber(ctx, number(ctx, argv[0]) / b);
    });
}

// ctb_chain(ops, x1, ..., xn): x1 ops[1] x2 ops[2] ... left to right, each step as ctb_add,
// ctb_sub, ctb_mul or ctb_div takes it (exact while the values stay whole); ops[0] is the sign of
// x1 ('+' or '-'), or '*' before a product. The printer writes a chain of one level this way.
void fnChain(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    // a null ends the chain there: the steps after it see a null and convert nothing
    if (argc < 2 || isNull(argv[1])) return sqlite3_result_null(ctx);
    guarded(ctx, [&] {
        const std::string ops = text(ctx, argv[0]);
        // One operator character per value, so ops must be exactly argc - 1 characters long:
        // ctb_chain('+-', 5, 3) has two characters for two values and gives 2.
        if (static_cast<int>(ops.size()) != argc - 1) fail(ServerError::InvalidArgumentCount);
        // the value so far: whole (exact) or a decimal amount
        bool whole = sqlite3_value_type(argv[1]) == SQLITE_INTEGER;
        // Only one of iv and dv is meaningful at a time, as selected by whole.
        sqlite3_int64 iv = whole ? sqlite3_value_int64(argv[1]) : 0;
        double dv = whole ? 0 : number(ctx, argv[1]);
        // Applies resultNumber's limit and normalizing to the running value, and switches it back
        // to exact integer form whenever it becomes whole again.
        auto settle = [&](double v) {
            if (!(std::fabs(v) < kNumberLimit)) fail(ServerError::NumericOverflow);
            v = NumberText::normalize(v);
            whole = std::fabs(v) < 9e15 && v == std::trunc(v);
            if (whole)
                iv = static_cast<sqlite3_int64>(v);
            else
                dv = v;
        };
        // Any ops[0] other than '-' leaves the first value as it is. INT64_MIN has no int64
        // negation, so it is negated as a double.
        if (ops[0] == '-') {
            if (whole && iv != INT64_MIN)
                iv = -iv;
            else
                settle(-(whole ? static_cast<double>(iv) : dv));
        }
        // Value k uses operator ops[k-1], so the operator before argv[2] is ops[1].
        for (int k = 2; k < argc; ++k) {
            const char op = ops[static_cast<std::size_t>(k - 1)];
            sqlite3_value* x = argv[k];
            // A null later in the chain gives null, even after earlier steps have already
            // converted values.
            if (isNull(x)) return sqlite3_result_null(ctx);
            // Whole values combine exactly unless the step is a division or overflows; either case
            // drops to the double arithmetic below.
            if (whole && sqlite3_value_type(x) == SQLITE_INTEGER && op != '/') {
                const sqlite3_int64 b = sqlite3_value_int64(x);
                sqlite3_int64 r;
                const bool overflow = op == '+'   ? __builtin_add_overflow(iv, b, &r)
                                      : op == '-' ? __builtin_sub_overflow(iv, b, &r)
                                                  : __builtin_mul_overflow(iv, b, &r);
                if (!overflow) {
                    iv = r;
                    continue;
                }
            }
            const double a = whole ? static_cast<double>(iv) : dv;
            const double b = number(ctx, x);
            // Addition and subtraction use decimalSum, so a chain step rounds the way ctb_add and
            // ctb_sub do.
            if (op == '+' || op == '-') {
                settle(decimalSum(a, op == '+' ? b : -b));
            } else if (op == '*') {
                settle(a * b);
            } else {
                // A zero divisor fails here as it does in fnDiv.
                if (b == 0) fail(ServerError::DivisorIsZero);
                settle(a / b);
            }
        }
        // A whole result is returned without rescaling; a decimal one goes through resultNumber's
        // final check.
        if (whole)
            sqlite3_result_int64(ctx, iv);
        else
            resultNumber(ctx, dv);
    });
}

// A date that arithmetic made: within the server's calendar (4712 BC to 9999 AD) or ORA-01841.
void fnValidDate(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (isNull(argv[0])) return sqlite3_result_null(ctx);
    guarded(ctx, [&] {
        // Computed once per process: the day counts of the first and last instants the calendar
        // accepts.
        static const double first = Calendar::fromParts({-4712, 1, 1, 0, 0, 0});
        static const double last = Calendar::fromParts({9999, 12, 31, 23, 59, 59});
        // to the second, as the server keeps dates
        const double d = std::round(number(ctx, argv[0]) * 86400.0);
        if (!(d >= std::round(first * 86400.0) && d <= std::round(last * 86400.0)))
            fail(ServerError::YearOutOfRange);
        // Passes the original argument through, not the rounded seconds.
        sqlite3_result_value(ctx, argv[0]);
    });
}

// A null value or an explicit null format gives null. Numbers pass unchanged, even when a format
// is given.
void fnToNumber(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    if (isNull(argv[0]) || (argc > 1 && isNull(argv[1]))) return sqlite3_result_null(ctx);
    const int t = sqlite3_value_type(argv[0]);
    if (t == SQLITE_INTEGER || t == SQLITE_FLOAT) return sqlite3_result_value(ctx, argv[0]);
    guarded(ctx, [&] {
        const NumericCharacters nc = numericCharacters(ctx);
        const std::string s = text(ctx, argv[0]);
        // With a format, both session characters are supplied; without one, only the decimal is.
        // Through resultNumber, '3.0' comes back as integer 3.
        auto n = argc > 1 ? NumberText::parse(s, text(ctx, argv[1]), nc.decimal, nc.group)
                          : NumberText::parse(s, nc.decimal);
        if (!n) fail(ServerError::InvalidNumber);
        resultNumber(ctx, *n);
    });
}

// With no format the number is written as text() writes it, while an explicit null format gives
// null. Text with a format must first parse as a plain number, or InvalidNumber is raised.
void fnToChar(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    if (isNull(argv[0])) return sqlite3_result_null(ctx);
    guarded(ctx, [&] {
        const int t = sqlite3_value_type(argv[0]);
        if (argc < 2 || isNull(argv[1])) {
            if (argc >= 2) return sqlite3_result_null(ctx);
            return resultText(ctx, text(ctx, argv[0]));
        }
        const NumericCharacters nc = numericCharacters(ctx);
        if (t == SQLITE_TEXT && !NumberText::parse(text(ctx, argv[0]), nc.decimal))
            fail(ServerError::InvalidNumber);
        resultText(ctx, NumberText::format(number(ctx, argv[0]), text(ctx, argv[1]), nc.decimal,
                                           nc.group));
    });
}

// The value may be a day count or text read with the session format. Without a second argument it
// is written back with the session format too.
void fnToCharDate(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    if (isNull(argv[0]) || (argc > 1 && isNull(argv[1]))) return sqlite3_result_null(ctx);
    guarded(ctx, [&] {
        const double d = date(ctx, argv[0]);
        resultText(ctx, DateText::format(d, argc > 1 ? text(ctx, argv[1]) : dateFormat(ctx)));
    });
}

// The server's implicit conversion to a date: dates pass, text is read with the session format.
void fnAsDate(sqlite3_context* ctx, int, sqlite3_value** argv) {
    const int t = sqlite3_value_type(argv[0]);
    if (t != SQLITE_TEXT) return sqlite3_result_value(ctx, argv[0]);
    guarded(ctx, [&] { sqlite3_result_double(ctx, date(ctx, argv[0])); });
}

// The format is the second argument or the session's date format; now is passed to every parse.
void fnToDate(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    if (isNull(argv[0]) || (argc > 1 && isNull(argv[1]))) return sqlite3_result_null(ctx);
    guarded(ctx, [&] {
        const std::string fmt = argc > 1 ? text(ctx, argv[1]) : dateFormat(ctx);
        const double now = session(ctx).now();
        const int t = sqlite3_value_type(argv[0]);
        if (t == SQLITE_INTEGER || t == SQLITE_FLOAT) {
            const double v = sqlite3_value_double(argv[0]);
            // Numbers outside this range of day counts are taken as digits to read. They are
            // written as text with the session decimal and parsed with fmt.
            if (v > 2958465.0 || v < -693593.0) {
                // a number written as a date (20240131 with YYYYMMDD)
                sqlite3_result_double(
                    ctx, DateText::parse(NumberText::toText(v, decimalSeparator(ctx)), fmt, now));
                return;
            }
            // a date: the server writes it with the session's format and reads it back
            sqlite3_result_double(ctx,
                                  DateText::parse(DateText::format(v, dateFormat(ctx)), fmt, now));
            return;
        }
        sqlite3_result_double(ctx, DateText::parse(text(ctx, argv[0]), fmt, now));
    });
}

// No second argument gives 0 places. Otherwise the value is truncated and held to ±1000: 2.9 gives
// 2, and 1e9 gives 1000.
int places(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    if (argc < 2) return 0;
    const double p = number(ctx, argv[1]);
    return static_cast<int>(std::clamp(wholeNumber(p), -1000LL, 1000LL));
}

// A text second argument that does not parse as a number is taken as a date unit: ctb_trunc(d,
// 'MM') goes to DateText::trunc, while ctb_trunc(x, '2') truncates x to 2 places.
void fnTrunc(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    if (anyNull(argc, argv)) return sqlite3_result_null(ctx);
    guarded(ctx, [&] {
        if (argc == 2 && sqlite3_value_type(argv[1]) == SQLITE_TEXT &&
            !NumberText::parse(text(ctx, argv[1]), decimalSeparator(ctx)))
            return sqlite3_result_double(ctx,
                                         DateText::trunc(date(ctx, argv[0]), text(ctx, argv[1])));
        resultNumber(ctx, NumberText::truncDecimal(number(ctx, argv[0]), places(ctx, argc, argv)));
    });
}

// Chooses between date and number rounding the same way fnTrunc does.
void fnRound(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    if (anyNull(argc, argv)) return sqlite3_result_null(ctx);
    guarded(ctx, [&] {
        if (argc == 2 && sqlite3_value_type(argv[1]) == SQLITE_TEXT &&
            !NumberText::parse(text(ctx, argv[1]), decimalSeparator(ctx)))
            return sqlite3_result_double(ctx,
                                         DateText::round(date(ctx, argv[0]), text(ctx, argv[1])));
        resultNumber(ctx, NumberText::roundDecimal(number(ctx, argv[0]), places(ctx, argc, argv)));
    });
}

// Without a unit, the date is truncated to the day.
void fnTruncDate(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    if (anyNull(argc, argv)) return sqlite3_result_null(ctx);
    guarded(ctx, [&] {
        sqlite3_result_double(
            ctx, DateText::trunc(date(ctx, argv[0]), argc > 1 ? text(ctx, argv[1]) : "DD"));
    });
}

// Without a unit, the date is rounded to the day.
void fnRoundDate(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    if (anyNull(argc, argv)) return sqlite3_result_null(ctx);
    guarded(ctx, [&] {
        sqlite3_result_double(
            ctx, DateText::round(date(ctx, argv[0]), argc > 1 ? text(ctx, argv[1]) : "DD"));
    });
}

// Applies a unary function to the converted argument and checks the result with resultNumber:
// ctb_floor('2.7') gives integer 2.
template <double (*F)(double)>
void fnMath(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (isNull(argv[0])) return sqlite3_result_null(ctx);
    guarded(ctx, [&] { resultNumber(ctx, F(number(ctx, argv[0]))); });
}

// Zero gives 0, and so does NaN, since neither comparison holds.
double signOf(double v) { return v > 0 ? 1 : v < 0 ? -1 : 0; }
double absOf(double v) { return std::fabs(v); }
double floorOf(double v) { return std::floor(v); }
double ceilOf(double v) { return std::ceil(v); }

// Integers keep an exact magnitude, except INT64_MIN, whose magnitude does not fit in int64 and is
// therefore taken as a double.
void fnAbs(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    if (sqlite3_value_type(argv[0]) == SQLITE_INTEGER && sqlite3_value_int64(argv[0]) != INT64_MIN)
        return sqlite3_result_int64(ctx, std::llabs(sqlite3_value_int64(argv[0])));
    fnMath<absOf>(ctx, argc, argv);
}

// A negative argument raises ArgumentValueOutOfRange, and the message shows the value written with
// the session's decimal character.
void fnSqrt(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (isNull(argv[0])) return sqlite3_result_null(ctx);
    guarded(ctx, [&] {
        const double v = number(ctx, argv[0]);
        if (v < 0)
            throw Failure{ServerErrors::message(ServerError::ArgumentValueOutOfRange,
                                                {NumberText::toText(v, decimalSeparator(ctx))})};
        resultNumber(ctx, std::sqrt(v));
    });
}

// A zero divisor returns m unchanged, so mod(5, 0) is 5. Otherwise the sign follows m: mod(-7, 3)
// gives -7/3 = -2.33, truncated to -2, and -7 - 3 * -2 = -1.
void fnMod(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    if (anyNull(argc, argv)) return sqlite3_result_null(ctx);
    guarded(ctx, [&] {
        const double m = number(ctx, argv[0]), n = number(ctx, argv[1]);
        if (n == 0) return resultNumber(ctx, m);
        resultNumber(ctx, m - n * std::trunc(NumberText::normalize(m / n)));
    });
}

// Any infinite or NaN power is reported as NumericOverflow: power(10, 400) overflows to infinity.
void fnPower(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    if (anyNull(argc, argv)) return sqlite3_result_null(ctx);
    guarded(ctx, [&] {
        const double r = std::pow(number(ctx, argv[0]), number(ctx, argv[1]));
        if (!std::isfinite(r)) fail(ServerError::NumericOverflow);
        resultNumber(ctx, r);
    });
}

// A number stored into NUMBER(p,s): rounded to s decimals; more integer digits than p - s is
// the server's ORA-01438.
void fnStoreNumber(sqlite3_context* ctx, int, sqlite3_value** argv) {
    // The arguments are the value, the precision p and the scale sc. For NUMBER(5,2), 999.995
    // rounds to 1000 and 1000 >= 10^3 fails with PrecisionExceeded, while 999.994 rounds to 999.99
    // and is stored.
    if (isNull(argv[0])) return sqlite3_result_null(ctx);
    guarded(ctx, [&] {
        const int p = sqlite3_value_int(argv[1]), sc = sqlite3_value_int(argv[2]);
        const double v = NumberText::roundDecimal(number(ctx, argv[0]), sc);
        if (std::fabs(v) >= std::pow(10.0, p - sc)) fail(ServerError::PrecisionExceeded);
        resultNumber(ctx, v);
    });
}

// A text stored into VARCHAR2(n): at most n characters (ORA-12899).
void storeText(sqlite3_context* ctx, sqlite3_value** argv, bool padded) {
    // BLOBs pass unchanged. The limit comes from the second argument, and the third is the first
    // parameter of the ValueTooLarge message.
    if (isNull(argv[0])) return sqlite3_result_null(ctx);
    const int t = sqlite3_value_type(argv[0]);
    if (t == SQLITE_BLOB) return sqlite3_result_value(ctx, argv[0]);
    std::string s = text(ctx, argv[0]);
    const long long n = sqlite3_value_int64(argv[1]);
    // Length is counted in decoded characters, not bytes, so a two-byte UTF-8 character counts
    // once.
    const long long actual = static_cast<long long>(TextUtf8::decode(s).size());
    if (actual > n) {
        const std::string message =
            ServerErrors::message(ServerError::ValueTooLarge,
                                  {text(ctx, argv[2]), std::to_string(actual), std::to_string(n)});
        return sqlite3_result_error(ctx, message.c_str(), -1);
    }
    // Pads with n - actual blanks: 'ab' stored into CHAR(5) becomes 'ab   '.
    if (padded) s.append(static_cast<std::size_t>(n - actual), ' ');
    resultText(ctx, s);
}

void fnStoreText(sqlite3_context* ctx, int, sqlite3_value** argv) { storeText(ctx, argv, false); }

// A text stored into CHAR(n): at most n characters, blank-padded to n.
void fnStoreChar(sqlite3_context* ctx, int, sqlite3_value** argv) { storeText(ctx, argv, true); }

// Blank-padded comparison: the shorter text compares as if blanks made it as long as the other.
int paddedCompare(void*, int n1, const void* p1, int n2, const void* p2) {
    const auto* a = static_cast<const unsigned char*>(p1);
    const auto* b = static_cast<const unsigned char*>(p2);
    const int n = std::min(n1, n2);
    if (const int c = n > 0 ? std::memcmp(a, b, static_cast<std::size_t>(n)) : 0) return c;
    for (int i = n; i < n1; ++i)
        if (a[i] != ' ') return a[i] < ' ' ? -1 : 1;
    for (int i = n; i < n2; ++i)
        if (b[i] != ' ') return b[i] < ' ' ? 1 : -1;
    return 0;
}

// ---- text

void fnConcat(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    // text() turns nulls into nothing and numbers into TO_CHAR text, so concatenating only nulls
    // yields empty text rather than null.
    std::string out;
    for (int i = 0; i < argc; ++i) out += text(ctx, argv[i]);  // nulls add nothing
    resultText(ctx, out);
}

// Positions count characters. 0 acts as 1, and a negative position counts from the end: 'abcde'
// from -2 gives pos 4 and 'de'. A start outside the text, or a length below 1, gives null.
void fnSubstr(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    if (anyNull(argc, argv)) return sqlite3_result_null(ctx);
    guarded(ctx, [&] {
        const auto cps = TextUtf8::decode(text(ctx, argv[0]));
        const long long n = static_cast<long long>(cps.size());
        long long pos = wholeNumber(number(ctx, argv[1]));
        if (pos == 0) pos = 1;
        if (pos < 0) pos = n + pos + 1;
        if (pos < 1 || pos > n) return sqlite3_result_null(ctx);
        long long len = n - pos + 1;
        if (argc > 2) {
            const double l = std::trunc(number(ctx, argv[2]));
            if (l < 1) return sqlite3_result_null(ctx);
            // A length running past the end is cut to what remains: substr('abcde', 2, 9) gives
            // 'bcde'.
            if (l < static_cast<double>(len)) len = static_cast<long long>(l);
        }
        resultText(ctx, TextUtf8::encode(cps, static_cast<std::size_t>(pos - 1),
                                         static_cast<std::size_t>(len)));
    });
}

// A position of 0 or an occurrence below 1 raises ArgumentOutOfRange. The result is a 1-based
// character index, or 0 when the match is not found.
void fnInstr(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    if (anyNull(argc, argv)) return sqlite3_result_null(ctx);
    guarded(ctx, [&] {
        const auto s = TextUtf8::decode(text(ctx, argv[0]));
        const auto sub = TextUtf8::decode(text(ctx, argv[1]));
        long long pos = argc > 2 ? wholeNumber(number(ctx, argv[2])) : 1;
        long long occ = argc > 3 ? wholeNumber(number(ctx, argv[3])) : 1;
        if (pos == 0 || occ < 1) fail(ServerError::ArgumentOutOfRange);
        const long long n = static_cast<long long>(s.size()),
                        m = static_cast<long long>(sub.size());
        auto matchAt = [&](long long i) {
            if (i < 0 || i + m > n) return false;
            for (long long k = 0; k < m; ++k)
                if (s[static_cast<std::size_t>(i + k)] != sub[static_cast<std::size_t>(k)])
                    return false;
            return true;
        };
        // A positive position scans forward from pos - 1.
        if (pos > 0) {
            for (long long i = pos - 1; i + m <= n; ++i)
                if (matchAt(i) && --occ == 0) return sqlite3_result_int64(ctx, i + 1);
        } else {
            // A negative position scans backward from index n + pos. instr('abcabc', 'bc', -1)
            // starts at 5, cannot fit there, and matches at index 4, returning 5.
            for (long long i = n + pos; i >= 0; --i)
                if (matchAt(i) && --occ == 0) return sqlite3_result_int64(ctx, i + 1);
        }
        sqlite3_result_int64(ctx, 0);
    });
}

// The count is in characters, and empty text counts as null.
void fnLength(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (isNull(argv[0])) return sqlite3_result_null(ctx);
    const auto cps = TextUtf8::decode(text(ctx, argv[0]));
    if (cps.empty()) return sqlite3_result_null(ctx);
    sqlite3_result_int64(ctx, static_cast<sqlite3_int64>(cps.size()));
}

// Case is changed per decoded character through TextUtf8, not per byte.
void fnUpper(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (isNull(argv[0])) return sqlite3_result_null(ctx);
    auto cps = TextUtf8::decode(text(ctx, argv[0]));
    for (auto& c : cps) c = TextUtf8::toUpper(c);
    resultText(ctx, TextUtf8::encode(cps));
}

void fnLower(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (isNull(argv[0])) return sqlite3_result_null(ctx);
    auto cps = TextUtf8::decode(text(ctx, argv[0]));
    for (auto& c : cps) c = TextUtf8::toLower(c);
    resultText(ctx, TextUtf8::encode(cps));
}

// ASCII letters and digits count, and so does every code point from 0xC0 up except two.
bool isLetterOrDigit(char32_t c) {
    return (c < 0x80 && std::isalnum(static_cast<int>(c))) || (c >= 0xC0 && c != 0xD7 && c != 0xF7);
}

// The first character, and each one after a non-letter-or-digit, is uppercased; the rest are
// lowered. 'hello wORLD' gives 'Hello World'.
void fnInitcap(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (isNull(argv[0])) return sqlite3_result_null(ctx);
    auto cps = TextUtf8::decode(text(ctx, argv[0]));
    bool start = true;
    for (auto& c : cps) {
        c = start ? TextUtf8::toUpper(c) : TextUtf8::toLower(c);
        start = !isLetterOrDigit(c);
    }
    resultText(ctx, TextUtf8::encode(cps));
}

// The set is the second argument or a single blank. Characters are removed from the chosen ends
// while they are in the set: ltrim('xxaxx', 'x') gives 'axx'. Trimming everything leaves empty
// text.
void trimImpl(sqlite3_context* ctx, int argc, sqlite3_value** argv, bool left, bool right) {
    if (anyNull(argc, argv)) return sqlite3_result_null(ctx);
    const auto cps = TextUtf8::decode(text(ctx, argv[0]));
    const auto set = argc > 1 ? TextUtf8::decode(text(ctx, argv[1])) : std::vector<char32_t>{U' '};
    auto inSet = [&](char32_t c) {
        for (char32_t s : set)
            if (s == c) return true;
        return false;
    };
    std::size_t a = 0, b = cps.size();
    if (left)
        while (a < b && inSet(cps[a])) ++a;
    if (right)
        while (b > a && inSet(cps[b - 1])) --b;
    resultText(ctx, TextUtf8::encode(cps, a, b - a));
}

// TRIM(source) or TRIM(source, character, side): side 'L'eading, 'T'railing or 'B'oth; the
// character must be exactly one (ORA-30001).
void fnTrim(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    // One argument trims blanks from both ends. A side other than 'T' trims the left, and one
    // other than 'L' trims the right, so 'B', or any other value, trims both.
    if (argc == 1) return trimImpl(ctx, argc, argv, true, true);
    if (isNull(argv[0]) || isNull(argv[1])) return sqlite3_result_null(ctx);
    if (TextUtf8::decode(text(ctx, argv[1])).size() != 1)
        return sqlite3_result_error(ctx, ServerErrors::text(ServerError::TrimSetLength), -1);
    const std::string side = text(ctx, argv[2]);
    // Passes a count of 2 so that trimImpl looks only at the source and the character, never at
    // the side.
    trimImpl(ctx, 2, argv, side != "T", side != "L");
}
void fnLtrim(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    trimImpl(ctx, argc, argv, true, false);
}
void fnRtrim(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    trimImpl(ctx, argc, argv, false, true);
}

// The target length is truncated, is null below 1 and is capped at 32767 characters. A source
// already at least that long is cut to n characters.
void padImpl(sqlite3_context* ctx, int argc, sqlite3_value** argv, bool left) {
    if (anyNull(argc, argv)) return sqlite3_result_null(ctx);
    guarded(ctx, [&] {
        const auto s = TextUtf8::decode(text(ctx, argv[0]));
        const double nd = std::trunc(number(ctx, argv[1]));
        if (nd < 1) return sqlite3_result_null(ctx);
        const std::size_t n = static_cast<std::size_t>(std::min(nd, 32767.0));
        const auto pad =
            argc > 2 ? TextUtf8::decode(text(ctx, argv[2])) : std::vector<char32_t>{U' '};
        if (s.size() >= n) return resultText(ctx, TextUtf8::encode(s, 0, n));
        std::vector<char32_t> fill;
        // The pad repeats cyclically until it fills the gap: lpad('5', 3, '0') gives '005', and
        // rpad('ab', 5, 'xy') gives 'abxyx'.
        for (std::size_t i = 0; fill.size() < n - s.size(); ++i)
            fill.push_back(pad[i % pad.size()]);
        std::vector<char32_t> out = left ? fill : s;
        const auto& tail = left ? s : fill;
        out.insert(out.end(), tail.begin(), tail.end());
        resultText(ctx, TextUtf8::encode(out));
    });
}

void fnLpad(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    padImpl(ctx, argc, argv, true);
}
void fnRpad(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    padImpl(ctx, argc, argv, false);
}

// A null or empty search string returns the source unchanged, and a null replacement text() turns
// into empty, so matches are removed.
void fnReplace(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    if (isNull(argv[0])) return sqlite3_result_null(ctx);
    const std::string s = text(ctx, argv[0]);
    const std::string from = text(ctx, argv[1]);
    const std::string to =
        argc > 2 ? text(ctx, argv[2]) : std::string();  // a null replacement removes
    if (from.empty()) return resultText(ctx, s);
    std::string out;
    std::size_t i = 0;
    // Searches bytes from left to right without overlap: replace('aaa', 'aa', 'b') gives 'ba'.
    for (;;) {
        const auto at = s.find(from, i);
        if (at == std::string::npos) break;
        out.append(s, i, at - i);
        out += to;
        i = at + from.size();
    }
    out.append(s, i, std::string::npos);
    resultText(ctx, out);
}

// Each character takes the position of its first occurrence in `from`. A position past the end of
// `to` drops the character, and a character absent from `from` is kept: translate('abc', 'ab',
// 'x') gives 'xc'.
void fnTranslate(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    if (anyNull(argc, argv)) return sqlite3_result_null(ctx);
    const auto s = TextUtf8::decode(text(ctx, argv[0]));
    const auto from = TextUtf8::decode(text(ctx, argv[1]));
    const auto to = TextUtf8::decode(text(ctx, argv[2]));
    std::vector<char32_t> out;
    for (char32_t c : s) {
        std::size_t k = 0;
        while (k < from.size() && from[k] != c) ++k;
        if (k == from.size())
            out.push_back(c);
        else if (k < to.size())
            out.push_back(to[k]);
    }
    resultText(ctx, TextUtf8::encode(out));
}

// Values outside 0 to 0x10FFFF raise ArgumentOutOfRange, and the cast to char32_t drops any
// fraction.
void fnChr(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (isNull(argv[0])) return sqlite3_result_null(ctx);
    guarded(ctx, [&] {
        const double v = number(ctx, argv[0]);
        if (v < 0 || v > 0x10FFFF) fail(ServerError::ArgumentOutOfRange);
        std::string out;
        TextUtf8::append(out, static_cast<char32_t>(v));
        // Code 0 is returned with an explicit length of 1, so the result is one zero byte rather
        // than empty text.
        if (v == 0) return sqlite3_result_text(ctx, "\0", 1, SQLITE_TRANSIENT);
        resultText(ctx, out);
    });
}

// Returns the code point of the first decoded character, not its first byte; empty text gives
// null.
void fnAscii(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (isNull(argv[0])) return sqlite3_result_null(ctx);
    const auto cps = TextUtf8::decode(text(ctx, argv[0]));
    if (cps.empty()) return sqlite3_result_null(ctx);
    sqlite3_result_int64(ctx, static_cast<sqlite3_int64>(cps[0]));
}

// LIKE as the server's: case-sensitive, % and _ over characters, optional escape. Matched
// greedily with one backtracking point, so that no pattern takes more than
// length(pattern) * length(text) steps.
struct LikeToken {
    // One stands for _, Many for %, and Char for a literal character.
    enum Kind { Char, One, Many } kind;
    // Meaningful only for Char; One and Many carry 0.
    char32_t c;
};

// The escape makes the next character literal, even if it is %, _ or the escape itself. An escape
// at the end raises MissingEscapedCharacter. Runs of % collapse, so 'a%%b' yields Char, Many,
// Char.
std::vector<LikeToken> likeTokens(const std::vector<char32_t>& p, char32_t esc, bool hasEsc) {
    std::vector<LikeToken> out;
    for (std::size_t i = 0; i < p.size(); ++i) {
        if (hasEsc && p[i] == esc) {
            if (i + 1 >= p.size())
                throw Failure{ServerErrors::text(ServerError::MissingEscapedCharacter)};
            out.push_back({LikeToken::Char, p[++i]});
        } else if (p[i] == U'%') {
            if (out.empty() || out.back().kind != LikeToken::Many)
                out.push_back({LikeToken::Many, 0});
        } else if (p[i] == U'_') {
            out.push_back({LikeToken::One, 0});
        } else {
            out.push_back({LikeToken::Char, p[i]});
        }
    }
    return out;
}

// starP remembers the last Many, and starS the subject position where it began. On a mismatch,
// that Many absorbs one more character and matching resumes after it. Tracing 'a%c' over 'abcc':
// the first 'c' matches too early, backtracking moves the star on, and the last 'c' completes the
// match.
bool likeMatch(const std::vector<LikeToken>& p, const std::vector<char32_t>& s) {
    std::size_t pi = 0, si = 0;
    std::size_t starP = std::string::npos, starS = 0;
    while (si < s.size()) {
        if (pi < p.size() &&
            (p[pi].kind == LikeToken::One || (p[pi].kind == LikeToken::Char && p[pi].c == s[si]))) {
            ++pi;
            ++si;
        } else if (pi < p.size() && p[pi].kind == LikeToken::Many) {
            starP = pi++;
            starS = si;
        } else if (starP != std::string::npos) {
            pi = starP + 1;
            si = ++starS;
        } else {
            return false;
        }
    }
    while (pi < p.size() && p[pi].kind == LikeToken::Many) ++pi;
    return pi == p.size();
}

// The pattern comes first and the subject second, the order SQLite uses when it calls like() for
// the LIKE operator; defining like() here therefore replaces that operator on this connection.
void fnLike(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    // like(pattern, subject [, escape])
    if (anyNull(argc, argv)) return sqlite3_result_null(ctx);
    guarded(ctx, [&] {
        const auto p = TextUtf8::decode(text(ctx, argv[0]));
        const auto s = TextUtf8::decode(text(ctx, argv[1]));
        char32_t esc = 0;
        bool hasEsc = false;
        if (argc > 2) {
            const auto e = TextUtf8::decode(text(ctx, argv[2]));
            // An escape must decode to exactly one character, or InvalidEscapeCharacter is raised.
            if (e.size() != 1) fail(ServerError::InvalidEscapeCharacter);
            esc = e[0];
            hasEsc = true;
        }
        sqlite3_result_int(ctx, likeMatch(likeTokens(p, esc, hasEsc), s) ? 1 : 0);
    });
}

// ---- dates

void fnSysdate(sqlite3_context* ctx, int, sqlite3_value**) {
    // Registered as volatile, so each evaluation reads the session clock again.
    guarded(ctx, [&] {
        // whole seconds, as the server's DATE keeps them
        const double now = session(ctx).now();
        sqlite3_result_double(ctx, Calendar::fromParts(Calendar::toParts(now)));
    });
}

void fnUser(sqlite3_context* ctx, int, sqlite3_value**) {
    // Reads the user field from the session state; registered as volatile, like the clock.
    guarded(ctx, [&] { resultText(ctx, session(ctx).state().user); });
}

// Works on a month index year * 12 + (month - 1). Negative indexes divide with floor, so index -12
// gives year -1 and month 1.
double addMonths(double d, long long months) {
    Calendar::Parts p = Calendar::toParts(d);
    const bool lastDay = p.day == Calendar::daysInMonth(p.year, p.month);
    long long m = static_cast<long long>(p.year) * 12 + (p.month - 1) + months;
    p.year = static_cast<int>(m >= 0 ? m / 12 : (m - 11) / 12);
    p.month = static_cast<int>(m - static_cast<long long>(p.year) * 12) + 1;
    const int dim = Calendar::daysInMonth(p.year, p.month);
    // A day that is the last of its month stays last, and a day too large for the new month is
    // clipped: the 31st plus one month lands on the last of the next month.
    if (lastDay || p.day > dim) p.day = dim;
    // Results outside Calendar::isValid raise YearOutOfRange.
    if (!Calendar::isValid(p.year, p.month, p.day))
        throw Failure{ServerErrors::text(ServerError::YearOutOfRange)};
    return Calendar::fromParts(p);
}

// Months are truncated (1.9 gives 1) and held to ±200000, which keeps the month index well within
// int once divided into years.
void fnAddMonths(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    if (anyNull(argc, argv)) return sqlite3_result_null(ctx);
    guarded(ctx, [&] {
        const double n = number(ctx, argv[1]);
        sqlite3_result_double(
            ctx, addMonths(date(ctx, argv[0]), std::clamp(wholeNumber(n), -200000LL, 200000LL)));
    });
}

// Only the day moves to the month's last day; year, month and time of day stay.
void fnLastDay(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (isNull(argv[0])) return sqlite3_result_null(ctx);
    guarded(ctx, [&] {
        Calendar::Parts p = Calendar::toParts(date(ctx, argv[0]));
        p.day = Calendar::daysInMonth(p.year, p.month);
        sqlite3_result_double(ctx, Calendar::fromParts(p));
    });
}

// The same day of month, or the last day of both months, gives whole months. Otherwise the day
// difference, time of day included, is divided by 31: the 15th against the 1st of the previous
// month gives 1 + 14/31, about 1.4516.
void fnMonthsBetween(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    if (anyNull(argc, argv)) return sqlite3_result_null(ctx);
    guarded(ctx, [&] {
        const double d1 = date(ctx, argv[0]), d2 = date(ctx, argv[1]);
        const Calendar::Parts a = Calendar::toParts(d1), b = Calendar::toParts(d2);
        const double months = (a.year - b.year) * 12.0 + (a.month - b.month);
        const bool lastA = a.day == Calendar::daysInMonth(a.year, a.month);
        const bool lastB = b.day == Calendar::daysInMonth(b.year, b.month);
        if (a.day == b.day || (lastA && lastB)) return resultNumber(ctx, months);
        const double fa = a.day + (a.hour * 3600 + a.minute * 60 + a.second) / 86400.0;
        const double fb = b.day + (b.hour * 3600 + b.minute * 60 + b.second) / 86400.0;
        resultNumber(ctx, months + (fa - fb) / 31.0);
    });
}

// The first argument is the part name, compared exactly: YEAR or MONTH, and any other text yields
// the day.
void fnExtract(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    if (anyNull(argc, argv)) return sqlite3_result_null(ctx);
    guarded(ctx, [&] {
        const Calendar::Parts p = Calendar::toParts(date(ctx, argv[1]));
        const std::string part = text(ctx, argv[0]);
        sqlite3_result_int(ctx, part == "YEAR" ? p.year : part == "MONTH" ? p.month : p.day);
    });
}

// ---- ROWNUM

// How many rows a condition ROWNUM <op> value keeps: rows are numbered as they pass, so the
// condition keeps them up to the first number for which it is false (then no row gets past
// that number again). A null value keeps none.
void fnRownumLimit(sqlite3_context* ctx, int, sqlite3_value** argv) {
    // A null bound keeps no rows. An operator not listed below also leaves r at 0.
    if (isNull(argv[1])) return sqlite3_result_int64(ctx, 0);
    guarded(ctx, [&] {
        const std::string op = text(ctx, argv[0]);
        const double x = number(ctx, argv[1]);
        constexpr sqlite3_int64 all = INT64_MAX;
        const double most = 9e18;
        // Clamping keeps negative bounds at 0 rows and keeps the cast to int64 in range.
        auto rows = [&](double n) { return static_cast<sqlite3_int64>(std::clamp(n, 0.0, most)); };
        sqlite3_int64 r = 0;
        // Traces: '<=' 3.5 keeps floor = 3 rows, and '<' 3 keeps 3 - 1 = 2.
        if (op == "<=")
            r = rows(std::floor(x));
        else if (op == "<")
            r = rows(std::ceil(x) - 1);
        else if (op == "=")
            r = x == 1 ? 1 : 0;
        else if (op == ">=")
            r = x <= 1 ? all : 0;
        else if (op == ">")
            r = x < 1 ? all : 0;
        else if (op == "<>")
            r = x >= 1 && x == std::floor(x) ? rows(x - 1) : all;
        sqlite3_result_int64(ctx, r);
    });
}

// NTILE's number of buckets: whole, at least 1 (ORA-01428 otherwise).
void fnNtileBuckets(sqlite3_context* ctx, int, sqlite3_value** argv) {
    // The negated comparison also rejects NaN. 3.7 gives 3 buckets, and the count is capped at
    // 9e18 so that the cast stays in range.
    if (isNull(argv[0])) return sqlite3_result_null(ctx);
    guarded(ctx, [&] {
        const double v = number(ctx, argv[0]);
        if (!(v >= 1))
            throw Failure{ServerErrors::message(ServerError::ArgumentValueOutOfRange,
                                                {NumberText::toText(v, decimalSeparator(ctx))})};
        sqlite3_result_int64(ctx, static_cast<sqlite3_int64>(std::min(std::trunc(v), 9e18)));
    });
}

// ---- aggregates

// SUM with compensated summation, rounded to the amounts' decimal precision; exact on integers.
struct SumState {
    // The running double sum, paired with compensation for the low-order bits the additions lost.
    double sum;
    // Neumaier's compensation term: the error accumulated from the additions, added back when the
    // value is read.
    double compensation;
    // The exact integer total, valid only while overflow is 0.
    sqlite3_int64 isum;
    // Non-null values added minus those removed by the inverse step; 0 makes the result null.
    sqlite3_int64 count;
    int allIntegers;  // 0 unknown/true, 1 some non-integer
    // Set once isum overflows and never cleared; from then on the double sum is used.
    int overflow;
    // Only grows, including when values are removed.
    double maxAbs;  // largest magnitude added: the precision of the total
};

// sign is -1 when the inverse step removes a value from a window. Any non-integer value sets
// allIntegers for good.
void sumAdd(SumState* s, sqlite3_context* ctx, sqlite3_value* v, int sign) {
    const int t = sqlite3_value_type(v);
    if (t == SQLITE_NULL) return;
    s->count += sign;
    double x;
    if (t == SQLITE_INTEGER) {
        const sqlite3_int64 i = sqlite3_value_int64(v);
        if (!s->overflow) {
            sqlite3_int64 r;
            if (__builtin_add_overflow(s->isum, sign > 0 ? i : -i, &r))
                s->overflow = 1;
            else
                s->isum = r;
        }
        x = static_cast<double>(i);
    } else {
        s->allIntegers = 1;
        x = number(ctx, v);
    }
    x *= sign;
    s->maxAbs = std::max(s->maxAbs, std::fabs(x));
    // Compensated step: starting from sum 1e16, adding 1 leaves t2 at 1e16 and puts 1 into
    // compensation. Then adding -1e16 gives sum 0 and adds 0 more, so sum + compensation is 1.
    const double t2 = s->sum + x;
    if (std::fabs(s->sum) >= std::fabs(x))
        s->compensation += (s->sum - t2) + x;
    else
        s->compensation += (x - t2) + s->sum;
    s->sum = t2;
}

void sumStep(sqlite3_context* ctx, int, sqlite3_value** argv) {
    // sqlite3_aggregate_context zeroes the state on first allocation, so every field starts at 0
    // and allIntegers starts as "all integers".
    auto* s = static_cast<SumState*>(sqlite3_aggregate_context(ctx, sizeof(SumState)));
    if (!s) return sqlite3_result_error_nomem(ctx);
    guarded(ctx, [&] { sumAdd(s, ctx, argv[0], 1); });
}

void sumInverse(sqlite3_context* ctx, int, sqlite3_value** argv) {
    auto* s = static_cast<SumState*>(sqlite3_aggregate_context(ctx, sizeof(SumState)));
    if (!s) return sqlite3_result_error_nomem(ctx);
    guarded(ctx, [&] { sumAdd(s, ctx, argv[0], -1); });
}

// Size 0 asks for no allocation, so a group that never stepped gets null. All integers without
// overflow return isum exactly; otherwise 0.1 + 0.2 rounds, through placesFor(0.2) = 15, to 0.3.
void sumValue(sqlite3_context* ctx) {
    auto* s = static_cast<SumState*>(sqlite3_aggregate_context(ctx, 0));
    if (!s || s->count == 0) return sqlite3_result_null(ctx);
    if (s->allIntegers == 0 && !s->overflow) return sqlite3_result_int64(ctx, s->isum);
    guarded(ctx, [&] {
        resultNumber(ctx, NumberText::roundDecimal(s->sum + s->compensation, placesFor(s->maxAbs)));
    });
}

// The value of a single-row subquery: a second row is the server's ORA-01427.
struct OneState {
    // A private copy of the first row's value, made by sqlite3_value_dup and released in oneFinal.
    sqlite3_value* value;
    sqlite3_int64 rows;
};

// A second row sets the error right away; the first row's copy stays for oneFinal to free.
void oneStep(sqlite3_context* ctx, int, sqlite3_value** argv) {
    auto* s = static_cast<OneState*>(sqlite3_aggregate_context(ctx, sizeof(OneState)));
    if (!s) return sqlite3_result_error_nomem(ctx);
    if (++s->rows > 1) {
        sqlite3_result_error(ctx, ServerErrors::text(ServerError::SubqueryReturnsRows), -1);
        return;
    }
    s->value = sqlite3_value_dup(argv[0]);
}

// No row gives null, and more than one row frees the copy and reports SubqueryReturnsRows.
// Otherwise the copy is handed to SQLite and then freed.
void oneFinal(sqlite3_context* ctx) {
    auto* s = static_cast<OneState*>(sqlite3_aggregate_context(ctx, 0));
    if (!s || !s->value) return sqlite3_result_null(ctx);
    if (s->rows > 1) {
        sqlite3_value_free(s->value);
        s->value = nullptr;
        return sqlite3_result_error(ctx, ServerErrors::text(ServerError::SubqueryReturnsRows), -1);
    }
    sqlite3_result_value(ctx, s->value);
    sqlite3_value_free(s->value);
    s->value = nullptr;
}

// Registers a function for each number of arguments it takes.
void define(sqlite3* db, const SqlFunction& f) {
    // Marks a registration deterministic only when its argument count is in deterministicCounts. A
    // function with an inverse is registered as a window function, with final serving as both
    // xValue and xFinal.
    auto one = [&](int n, unsigned count) {
        const int flags =
            SQLITE_UTF8 | ((f.deterministicCounts & count) != 0 ? SQLITE_DETERMINISTIC : 0);
        if (f.inverse)
            sqlite3_create_window_function(db, f.name, n, flags, nullptr, f.step, f.final, f.final,
                                           f.inverse, nullptr);
        else
            sqlite3_create_function_v2(db, f.name, n, flags, nullptr, f.call, f.step, f.final,
                                       nullptr);
    };
    // The any-count bit registers under -1, so SQLite accepts any number of arguments.
    if ((f.argCounts & kAnyCount) != 0) one(-1, kAnyCount);
    // Each count from 0 to 30 is registered separately so that each can carry its own
    // deterministic flag: a conversion is deterministic with 2 arguments but not with 1.
    for (int n = 0; n < 31; ++n)
        if ((f.argCounts & argCount(n)) != 0) one(n, argCount(n));
}

// Bitmask of the counts from `from` to `to`: counts(2, 4) is argCount(2) | argCount(3) |
// argCount(4).
constexpr unsigned counts(int from, int to) {
    unsigned r = 0;
    for (int n = from; n <= to; ++n) r |= argCount(n);
    return r;
}

// A function that gives the same result for the same arguments, taking `from` to `to` of them.
constexpr SqlFunction scalar(const char* name, int from, int to, SqlFunction::Call call) {
    // Every accepted count is deterministic.
    return SqlFunction{name, counts(from, to), counts(from, to), call};
}

// One whose result may change for the same arguments (the clock, the session's formats).
constexpr SqlFunction volatileScalar(const char* name, int from, int to, SqlFunction::Call call) {
    // No count is deterministic, so SQLite evaluates each call afresh.
    return SqlFunction{name, counts(from, to), 0, call};
}

// A conversion: without its format it follows the session's formats, which may change.
constexpr SqlFunction conversion(const char* name, SqlFunction::Call call) {
    // Only the two-argument form, with an explicit format, is deterministic.
    return SqlFunction{name, counts(1, 2), argCount(2), call};
}

// What the printer writes around the dialect's own functions: arithmetic, conversions on
// storing, comparisons, pseudocolumns, ROWNUM and single-row subqueries.
const SqlFunction kSupport[] = {
    scalar("ctb_num", 1, 1, fnNum),
    scalar("ctb_div", 2, 2, fnDiv),
    scalar("ctb_add", 2, 2, fnAdd),
    scalar("ctb_sub", 2, 2, fnSub),
    scalar("ctb_mul", 2, 2, fnMul),
    {"ctb_chain", kAnyCount, kAnyCount, fnChain},
    scalar("ctb_valid_date", 1, 1, fnValidDate),
    // what follows the session's formats may give another answer once the session changes
    volatileScalar("ctb_as_date", 1, 1, fnAsDate),
    scalar("ctb_store_number", 3, 3, fnStoreNumber),
    scalar("ctb_store_text", 3, 3, fnStoreText),
    scalar("ctb_store_char", 3, 3, fnStoreChar),
    scalar("like", 2, 3, fnLike),
    volatileScalar("ctb_sysdate", 0, 0, fnSysdate),
    volatileScalar("ctb_user", 0, 0, fnUser),
    scalar("ctb_rownum_limit", 2, 2, fnRownumLimit),
    {"ctb_one", argCount(1), 0, nullptr, oneStep, oneFinal},
};

}  // namespace

// These are the objects FunctionTable entries point to, and install defines each once.
const SqlFunction SqlFunctions::toNumber = conversion("ctb_to_number", fnToNumber);
const SqlFunction SqlFunctions::toChar = conversion("ctb_to_char", fnToChar);
const SqlFunction SqlFunctions::toCharDate = conversion("ctb_to_char_date", fnToCharDate);
const SqlFunction SqlFunctions::toDate = conversion("ctb_to_date", fnToDate);
const SqlFunction SqlFunctions::trunc = scalar("ctb_trunc", 1, 2, fnTrunc);
const SqlFunction SqlFunctions::round = scalar("ctb_round", 1, 2, fnRound);
const SqlFunction SqlFunctions::truncDate = scalar("ctb_trunc_date", 1, 2, fnTruncDate);
const SqlFunction SqlFunctions::roundDate = scalar("ctb_round_date", 1, 2, fnRoundDate);
const SqlFunction SqlFunctions::abs = scalar("ctb_abs", 1, 1, fnAbs);
const SqlFunction SqlFunctions::sign = scalar("ctb_sign", 1, 1, fnMath<signOf>);
const SqlFunction SqlFunctions::floor = scalar("ctb_floor", 1, 1, fnMath<floorOf>);
const SqlFunction SqlFunctions::ceil = scalar("ctb_ceil", 1, 1, fnMath<ceilOf>);
const SqlFunction SqlFunctions::sqrt = scalar("ctb_sqrt", 1, 1, fnSqrt);
const SqlFunction SqlFunctions::mod = scalar("ctb_mod", 2, 2, fnMod);
const SqlFunction SqlFunctions::power = scalar("ctb_power", 2, 2, fnPower);
// CONCAT, and every chain of || (nulls add nothing)
const SqlFunction SqlFunctions::concat = {"ctb_concat", kAnyCount, kAnyCount, fnConcat};
const SqlFunction SqlFunctions::substr = scalar("ctb_substr", 2, 3, fnSubstr);
const SqlFunction SqlFunctions::instr = scalar("ctb_instr", 2, 4, fnInstr);
const SqlFunction SqlFunctions::length = scalar("ctb_length", 1, 1, fnLength);
const SqlFunction SqlFunctions::upper = scalar("ctb_upper", 1, 1, fnUpper);
const SqlFunction SqlFunctions::lower = scalar("ctb_lower", 1, 1, fnLower);
const SqlFunction SqlFunctions::initcap = scalar("ctb_initcap", 1, 1, fnInitcap);
// TRIM(source) or TRIM(source, character, side)
const SqlFunction SqlFunctions::trim = {"ctb_trim", argCount(1) | argCount(3),
                                        argCount(1) | argCount(3), fnTrim};
const SqlFunction SqlFunctions::ltrim = scalar("ctb_ltrim", 1, 2, fnLtrim);
const SqlFunction SqlFunctions::rtrim = scalar("ctb_rtrim", 1, 2, fnRtrim);
const SqlFunction SqlFunctions::lpad = scalar("ctb_lpad", 2, 3, fnLpad);
const SqlFunction SqlFunctions::rpad = scalar("ctb_rpad", 2, 3, fnRpad);
const SqlFunction SqlFunctions::replace = scalar("ctb_replace", 2, 3, fnReplace);
const SqlFunction SqlFunctions::translate = scalar("ctb_translate", 3, 3, fnTranslate);
const SqlFunction SqlFunctions::chr = scalar("ctb_chr", 1, 1, fnChr);
const SqlFunction SqlFunctions::ascii = scalar("ctb_ascii", 1, 1, fnAscii);
// Volatile, because date() reads text arguments with the session's date format.
const SqlFunction SqlFunctions::addMonths = volatileScalar("ctb_add_months", 2, 2, fnAddMonths);
const SqlFunction SqlFunctions::lastDay = volatileScalar("ctb_last_day", 1, 1, fnLastDay);
const SqlFunction SqlFunctions::monthsBetween =
    volatileScalar("ctb_months_between", 2, 2, fnMonthsBetween);
const SqlFunction SqlFunctions::extract = volatileScalar("ctb_extract", 2, 2, fnExtract);
// Deterministic, since it reads no session setting when the bucket count is a number.
const SqlFunction SqlFunctions::ntileBuckets = scalar("ctb_ntile_buckets", 1, 1, fnNtileBuckets);
// SUM, also as an analytic function (a window function with an inverse)
const SqlFunction SqlFunctions::sum = {"ctb_sum", argCount(1), argCount(1), nullptr,
                                       sumStep,   sumValue,    sumInverse};

// Defines kSupport first, then the collation, then the functions FunctionTable refers to.
void SqlFunctions::install(sqlite3* db) {
    for (const SqlFunction& f : kSupport) define(db, f);
    sqlite3_create_collation_v2(db, "ctb_padded", SQLITE_UTF8, nullptr, paddedCompare, nullptr);
    // the functions the dialect's functions are written with, each once
    std::vector<const SqlFunction*> done;
    // Either pointer of an entry may be null. Duplicates are found by address, so one SqlFunction
    // shared by several entries is defined only once.
    for (const FunctionDef& def : FunctionTable::all())
        for (const SqlFunction* f : {def.sqlite.function, def.sqlite.dateFunction})
            if (f && std::find(done.begin(), done.end(), f) == done.end()) {
                define(db, *f);
                done.push_back(f);
            }
}

}  // namespace engine::dialect
