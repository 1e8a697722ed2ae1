#pragma once

#include <string_view>

namespace engine::dialect {

// A function of the server's dialect that the translator knows by itself (as opposed to the
// server routines of the routine registry).
struct BuiltinFunction {
    enum class Result {
        Number,
        Text,
        Date,
        FirstArg,
        FirstKnown,
        DecodeResult,
        SecondArg,
        TruncRound
    };
    const char* name;
    int minArgs;
    int maxArgs;  // -1: any
    Result result;
    bool aggregate = false;   // an aggregate (or analytic with OVER)
    bool windowOnly = false;  // needs OVER

    static const BuiltinFunction* find(std::string_view upperName);
};

}  // namespace engine::dialect
