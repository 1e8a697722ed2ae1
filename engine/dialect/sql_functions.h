#pragma once

struct sqlite3;
struct sqlite3_context;
struct sqlite3_value;

namespace engine::dialect {

// The bit of SqlFunction::argCounts for a function taking n arguments.
constexpr unsigned argCount(int n) { return 1u << n; }
// The bit for a function taking any number of arguments.
constexpr unsigned kAnyCount = 1u << 31;

// A SQL function of ours that the SQLite target's statements call: registered on every
// connection for each number of arguments it takes.
struct SqlFunction {
    using Call = void (*)(sqlite3_context*, int, sqlite3_value**);
    const char* name;
    unsigned argCounts;            // argCount(n) for each n it takes, or kAnyCount
    unsigned deterministicCounts;  // the counts for which the same arguments give the same result
    Call call = nullptr;           // a scalar function
    Call step = nullptr;           // an aggregate: step and final (and inverse: a window function)
    void (*final)(sqlite3_context*) = nullptr;
    Call inverse = nullptr;
};

// The SQL functions the translated statements call (ctb_*), and LIKE made case-sensitive as the
// server's. Installed on every connection: the printer's own support functions, and the
// functions that the rows of the dialect's function table (function_table.cpp) name.
//
// Session settings read from ServerState (when the connection is the embedded driver's):
// "NLS_DATE_FORMAT" (std::string, default DD/MM/YYYY) for dates converted without a format,
// "NLS_NUMERIC_CHARACTERS" (std::string, the decimal then the group character, default ".,"):
// numbers written without a format and read from text use them, as do the G and D elements.
class SqlFunctions {
public:
    static void install(sqlite3* db);

    // The functions the function table's rows are written with on SQLite.
    static const SqlFunction toNumber, toChar, toCharDate, toDate;
    static const SqlFunction trunc, round, truncDate, roundDate;
    static const SqlFunction abs, sign, floor, ceil, sqrt, mod, power;
    static const SqlFunction concat, substr, instr, length, upper, lower, initcap, trim, ltrim,
        rtrim, lpad, rpad, replace, translate, chr, ascii;
    static const SqlFunction addMonths, lastDay, monthsBetween, extract;
    static const SqlFunction ntileBuckets, sum;
};

}  // namespace engine::dialect
