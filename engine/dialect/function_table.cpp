/*
 * Holds the dialect's function table as one constant array and looks names up in it. Each entry
 * gives the argument counts, result and argument rules, kind, star and session-format flags, and
 * how the SQLite target writes the call. The small helpers build those SQLite writings as constant
 * expressions. No entry sets a PostgreSQL writing, so each keeps the default form None, which the
 * printer refuses. find scans the array by exact name, and all exposes the whole array as a span.
 */
#include "engine/dialect/function_table.h"

#include <iterator>

#include "engine/dialect/sql_functions.h"
#include "engine/dialect/sqlite_printer.h"

namespace engine::dialect {

namespace {

using R = ResultRule;
using A = ArgumentRule;
using K = FunctionKind;
using F = SqlFunctions;
using P = SqlitePrinter;

// SQLite writings: a call of SQLite's own function, of one of ours (for dates another), or the
// printer's own writer (which registers the functions it calls).
constexpr SqliteWriting builtin(const char* name) { return {WriteForm::Call, name}; }
// No SQLite name is set: the printer calls our registered function `f` with the arguments
// unchanged.
constexpr SqliteWriting ours(const SqlFunction& f) { return {WriteForm::Call, nullptr, &f}; }
// Per WriteForm::ByDate, `forDates` is called when the call's result is a date and `f` otherwise;
// TRUNC and ROUND use this to split the date and number cases.
constexpr SqliteWriting byDate(const SqlFunction& f, const SqlFunction& forDates) {
    return {WriteForm::ByDate, nullptr, &f, &forDates};
}
// The functions passed along are not called by the table; they are named so that they get
// registered on each connection. TO_CHAR, for example, names both toChar and toCharDate, and its
// writer picks between them.
constexpr SqliteWriting custom(std::string (*writer)(SqlitePrinter&, const Expr&),
                               const SqlFunction* f = nullptr,
                               const SqlFunction* forDates = nullptr) {
    return {WriteForm::Custom, nullptr, f, forDates, writer};
}

// Fields follow FunctionDef's declaration order. A maximum of -1 allows any count (COALESCE,
// DECODE, GREATEST, LEAST). Only COUNT takes a star, and only TO_CHAR, TO_DATE and TO_NUMBER
// follow the session's formats. Names must be in capitals because find compares exactly; with a
// duplicate name, the first entry wins.
const FunctionDef kFunctions[] = {
    // name, arguments, result, kind, argument check, star, session format, SQLite, PostgreSQL
    {"NVL", 2, 2, R::FirstKnown, K::Scalar, A::SecondLikeFirst, false, false, custom(P::writeNvl)},
    {"NVL2", 3, 3, R::SecondArg, K::Scalar, A::ThirdLikeSecond, false, false, custom(P::writeNvl2)},
    {"COALESCE", 1, -1, R::FirstKnown, K::Scalar, A::OneType, false, false,
     custom(P::writeCoalesce)},
    {"NULLIF", 2, 2, R::FirstArg, K::Scalar, A::OneType, false, false, builtin("nullif")},
    {"DECODE", 3, -1, R::DecodeResult, K::Scalar, A::None, false, false, custom(P::writeDecode)},
    {"TO_CHAR", 1, 2, R::Text, K::Scalar, A::None, false, true,
     custom(P::writeToChar, &F::toChar, &F::toCharDate)},
    {"TO_DATE", 1, 2, R::Date, K::Scalar, A::None, false, true, ours(F::toDate)},
    {"TO_NUMBER", 1, 2, R::Number, K::Scalar, A::None, false, true, ours(F::toNumber)},
    {"TRUNC", 1, 2, R::TruncRound, K::Scalar, A::None, false, false,
     byDate(F::trunc, F::truncDate)},
    {"ROUND", 1, 2, R::TruncRound, K::Scalar, A::None, false, false,
     byDate(F::round, F::roundDate)},
    {"SUBSTR", 2, 3, R::Text, K::Scalar, A::None, false, false, ours(F::substr)},
    {"INSTR", 2, 4, R::Number, K::Scalar, A::None, false, false, ours(F::instr)},
    {"LENGTH", 1, 1, R::Number, K::Scalar, A::None, false, false, ours(F::length)},
    {"UPPER", 1, 1, R::Text, K::Scalar, A::None, false, false, ours(F::upper)},
    {"LOWER", 1, 1, R::Text, K::Scalar, A::None, false, false, ours(F::lower)},
    {"INITCAP", 1, 1, R::Text, K::Scalar, A::None, false, false, ours(F::initcap)},
    // the source, then the character of TRIM(... c FROM source); the side is the call's op
    {"TRIM", 1, 2, R::Text, K::Scalar, A::None, false, false, custom(P::writeTrim, &F::trim)},
    {"LTRIM", 1, 2, R::Text, K::Scalar, A::None, false, false, ours(F::ltrim)},
    {"RTRIM", 1, 2, R::Text, K::Scalar, A::None, false, false, ours(F::rtrim)},
    {"LPAD", 2, 3, R::Text, K::Scalar, A::None, false, false, ours(F::lpad)},
    {"RPAD", 2, 3, R::Text, K::Scalar, A::None, false, false, ours(F::rpad)},
    {"REPLACE", 2, 3, R::Text, K::Scalar, A::None, false, false, ours(F::replace)},
    {"TRANSLATE", 3, 3, R::Text, K::Scalar, A::None, false, false, ours(F::translate)},
    {"CHR", 1, 1, R::Text, K::Scalar, A::None, false, false, ours(F::chr)},
    {"ASCII", 1, 1, R::Number, K::Scalar, A::None, false, false, ours(F::ascii)},
    {"CONCAT", 2, 2, R::Text, K::Scalar, A::None, false, false, ours(F::concat)},
    {"ABS", 1, 1, R::Number, K::Scalar, A::None, false, false, ours(F::abs)},
    {"SIGN", 1, 1, R::Number, K::Scalar, A::None, false, false, ours(F::sign)},
    {"FLOOR", 1, 1, R::Number, K::Scalar, A::None, false, false, ours(F::floor)},
    {"CEIL", 1, 1, R::Number, K::Scalar, A::None, false, false, ours(F::ceil)},
    {"MOD", 2, 2, R::Number, K::Scalar, A::None, false, false, ours(F::mod)},
    {"POWER", 2, 2, R::Number, K::Scalar, A::None, false, false, ours(F::power)},
    {"SQRT", 1, 1, R::Number, K::Scalar, A::None, false, false, ours(F::sqrt)},
    {"GREATEST", 1, -1, R::FirstArg, K::Scalar, A::LikeFirst, false, false,
     custom(P::writeGreatest)},
    {"LEAST", 1, -1, R::FirstArg, K::Scalar, A::LikeFirst, false, false, custom(P::writeLeast)},
    {"ADD_MONTHS", 2, 2, R::Date, K::Scalar, A::FirstIsDate, false, false, ours(F::addMonths)},
    {"LAST_DAY", 1, 1, R::Date, K::Scalar, A::FirstIsDate, false, false, ours(F::lastDay)},
    {"MONTHS_BETWEEN", 2, 2, R::Number, K::Scalar, A::AllDates, false, false,
     ours(F::monthsBetween)},
    // CAST(x AS type): the type name is the second argument
    {"CAST", 2, 2, R::CastTarget, K::Scalar, A::None, false, false, custom(P::writeCast)},
    // EXTRACT(part FROM x): the part is the first argument
    {"EXTRACT", 2, 2, R::Number, K::Scalar, A::None, false, false,
     custom(P::writeExtract, &F::extract)},
    {"SUM", 1, 1, R::Number, K::Aggregate, A::None, false, false, custom(P::writeSum, &F::sum)},
    {"AVG", 1, 1, R::Number, K::Aggregate, A::None, false, false, custom(P::writeAvg)},
    {"MIN", 1, 1, R::FirstArg, K::Aggregate, A::NoClob, false, false, builtin("min")},
    {"MAX", 1, 1, R::FirstArg, K::Aggregate, A::NoClob, false, false, builtin("max")},
    {"COUNT", 1, 1, R::Number, K::Aggregate, A::None, true, false, custom(P::writeCount)},
    {"ROW_NUMBER", 0, 0, R::Number, K::Analytic, A::None, false, false, builtin("row_number")},
    {"RANK", 0, 0, R::Number, K::Analytic, A::None, false, false, builtin("rank")},
    {"DENSE_RANK", 0, 0, R::Number, K::Analytic, A::None, false, false, builtin("dense_rank")},
    {"NTILE", 1, 1, R::Number, K::Analytic, A::None, false, false,
     custom(P::writeNtile, &F::ntileBuckets)},
    {"LAG", 1, 3, R::FirstArg, K::Analytic, A::NoClob, false, false, builtin("lag")},
    {"LEAD", 1, 3, R::FirstArg, K::Analytic, A::NoClob, false, false, builtin("lead")},
    {"FIRST_VALUE", 1, 1, R::FirstArg, K::Analytic, A::None, false, false, builtin("first_value")},
    {"LAST_VALUE", 1, 1, R::FirstArg, K::Analytic, A::None, false, false, builtin("last_value")},
};

}  // namespace

// This is a linear scan over the array with a byte-for-byte comparison, so the caller must
// upper-case the name first; an unknown name gives nullptr.
const FunctionDef* FunctionTable::find(std::string_view upperName) {
    for (const auto& f : kFunctions)
        if (upperName == f.name) return &f;
    return nullptr;
}

// The span views the static array, so it stays valid for the whole program.
std::span<const FunctionDef> FunctionTable::all() { return kFunctions; }

}  // namespace engine::dialect
