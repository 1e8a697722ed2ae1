#include "engine/dialect/builtin_function.h"

namespace engine::dialect {

namespace {

using R = BuiltinFunction::Result;

const BuiltinFunction kFunctions[] = {
    {"NVL", 2, 2, R::FirstKnown},
    {"NVL2", 3, 3, R::SecondArg},
    {"COALESCE", 1, -1, R::FirstKnown},
    {"NULLIF", 2, 2, R::FirstArg},
    {"DECODE", 3, -1, R::DecodeResult},
    {"TO_CHAR", 1, 2, R::Text},
    {"TO_DATE", 1, 2, R::Date},
    {"TO_NUMBER", 1, 2, R::Number},
    {"TRUNC", 1, 2, R::TruncRound},
    {"ROUND", 1, 2, R::TruncRound},
    {"SUBSTR", 2, 3, R::Text},
    {"INSTR", 2, 4, R::Number},
    {"LENGTH", 1, 1, R::Number},
    {"UPPER", 1, 1, R::Text},
    {"LOWER", 1, 1, R::Text},
    {"INITCAP", 1, 1, R::Text},
    {"TRIM", 1, 2, R::Text},  // the source, then the character of TRIM(... c FROM source)
    {"LTRIM", 1, 2, R::Text},
    {"RTRIM", 1, 2, R::Text},
    {"LPAD", 2, 3, R::Text},
    {"RPAD", 2, 3, R::Text},
    {"REPLACE", 2, 3, R::Text},
    {"TRANSLATE", 3, 3, R::Text},
    {"CHR", 1, 1, R::Text},
    {"ASCII", 1, 1, R::Number},
    {"CONCAT", 2, 2, R::Text},
    {"ABS", 1, 1, R::Number},
    {"SIGN", 1, 1, R::Number},
    {"FLOOR", 1, 1, R::Number},
    {"CEIL", 1, 1, R::Number},
    {"MOD", 2, 2, R::Number},
    {"POWER", 2, 2, R::Number},
    {"SQRT", 1, 1, R::Number},
    {"GREATEST", 1, -1, R::FirstArg},
    {"LEAST", 1, -1, R::FirstArg},
    {"ADD_MONTHS", 2, 2, R::Date},
    {"LAST_DAY", 1, 1, R::Date},
    {"MONTHS_BETWEEN", 2, 2, R::Number},
    {"CAST", 2, 2, R::Number},
    {"EXTRACT", 2, 2, R::Number},
    {"SUM", 1, 1, R::Number, true},
    {"AVG", 1, 1, R::Number, true},
    {"MIN", 1, 1, R::FirstArg, true},
    {"MAX", 1, 1, R::FirstArg, true},
    {"COUNT", 1, 1, R::Number, true},
    {"ROW_NUMBER", 0, 0, R::Number, true, true},
    {"RANK", 0, 0, R::Number, true, true},
    {"DENSE_RANK", 0, 0, R::Number, true, true},
    {"NTILE", 1, 1, R::Number, true, true},
    {"LAG", 1, 3, R::FirstArg, true, true},
    {"LEAD", 1, 3, R::FirstArg, true, true},
    {"FIRST_VALUE", 1, 1, R::FirstArg, true, true},
    {"LAST_VALUE", 1, 1, R::FirstArg, true, true},
};

}  // namespace

const BuiltinFunction* BuiltinFunction::find(std::string_view upperName) {
    for (const auto& f : kFunctions)
        if (upperName == f.name) return &f;
    return nullptr;
}

}  // namespace engine::dialect
