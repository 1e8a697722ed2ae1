#pragma once

#include <cmath>
#include <optional>

#include "engine/value.h"

namespace suite {

// Small conversions the server routines share.
class RoutineValues {
public:
    // The first instant after the date's day: "at the date" includes the whole day.
    static double endOfDay(double date) { return std::floor(date) + 1; }
    static engine::Value fromOptional(const std::optional<double>& value) {
        return value ? engine::Value::fromFloat(*value) : engine::Value::null();
    }
};

}  // namespace suite
