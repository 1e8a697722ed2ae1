#pragma once

#include <span>
#include <string>
#include <string_view>

#include "engine/dialect/ast.h"

namespace engine::dialect {

class SqlitePrinter;
class PostgresPrinter;
struct SqlFunction;

// How the type of a call's result follows from its arguments.
enum class ResultRule {
    Number,
    Text,
    Date,
    FirstArg,      // the first argument's type (GREATEST, MIN, LAG ...)
    FirstKnown,    // the first argument of a known type (NVL, COALESCE)
    SecondArg,     // NVL2
    DecodeResult,  // the first result's type (VARCHAR2 when it is null); the others convert to it
    TruncRound,    // a date for a date, or for text with a format; else a number
    CastTarget,    // the type the second argument names (ORA-00902 for one the server lacks)
};

// What the server checks of a call's arguments besides their number.
enum class ArgumentRule {
    None,
    LikeFirst,        // every argument converts to the first one's type (GREATEST, LEAST)
    SecondLikeFirst,  // NVL: the second converts to the first one's type
    ThirdLikeSecond,  // NVL2: the third converts to the second one's type
    OneType,          // every argument of one type (COALESCE, NULLIF)
    FirstIsDate,      // the first argument is no number (ADD_MONTHS, LAST_DAY)
    AllDates,         // no argument is a number (MONTHS_BETWEEN)
    NoClob,           // a CLOB result is refused (MIN, MAX, LAG, LEAD)
};

enum class FunctionKind {
    Scalar,
    Aggregate,  // an aggregate, or an analytic function with OVER
    Analytic,   // only with OVER (ROW_NUMBER, LAG ...)
};

// How a printer target writes a call.
enum class WriteForm {
    None,    // the target has no writing for it yet: the printer refuses the call
    Call,    // a call of one function with the arguments as they are (DISTINCT and OVER kept)
    ByDate,  // the same, of one function when the call's result is a date and another otherwise
    Custom,  // the target's own writer
};

// The SQLite target: a call of SQLite's own function (`name`) or of one of ours (`function`,
// `dateFunction`, registered on each connection by SqlFunctions::install; a custom writer names
// the functions it calls here too, so that they are registered).
struct SqliteWriting {
    WriteForm form = WriteForm::None;
    const char* name = nullptr;
    const SqlFunction* function = nullptr;
    const SqlFunction* dateFunction = nullptr;
    std::string (*custom)(SqlitePrinter& printer, const Expr& call) = nullptr;
};

// The PostgreSQL target: a call of a server function (`name`, `dateName` for dates) or the
// target's own writer. Empty until that target writes the function.
struct PostgresWriting {
    WriteForm form = WriteForm::None;
    const char* name = nullptr;
    const char* dateName = nullptr;
    std::string (*custom)(PostgresPrinter& printer, const Expr& call) = nullptr;
};

// A function of the server's dialect that the translator knows by itself (as opposed to the
// server routines of the routine registry): what the binder checks and types, and how each
// printer target writes it.
struct FunctionDef {
    const char* name;  // in capitals
    int minArgs;
    int maxArgs;  // -1: any
    ResultRule result;
    FunctionKind kind = FunctionKind::Scalar;
    ArgumentRule check = ArgumentRule::None;
    bool starArgument = false;  // takes * (COUNT(*))
    // without its format argument it follows the session's formats (refused in a CHECK)
    bool sessionFormat = false;
    SqliteWriting sqlite = {};
    PostgresWriting postgres = {};

    bool aggregate() const { return kind != FunctionKind::Scalar; }
};

// The one table of the dialect's functions (function_table.cpp).
class FunctionTable {
public:
    // The function of an unquoted name in capitals; null when the dialect has none.
    static const FunctionDef* find(std::string_view upperName);
    static std::span<const FunctionDef> all();
};

}  // namespace engine::dialect
