#pragma once

#include <cstdint>
#include <string>

#include "engine/value.h"

namespace engine {

// A named parameter of a query. Every occurrence of its name in the statement takes this value.
class Param {
public:
    explicit Param(std::string name) : name_(std::move(name)) {}

    const std::string& name() const { return name_; }  // as first written in the statement
    const Value& value() const { return value_; }
    bool isNull() const { return value_.isNull(); }

    void setFloat(double v) { value_ = Value::fromFloat(v); }
    void setInteger(std::int64_t v) { value_ = Value::fromInteger(v); }
    void setText(std::string v) { value_ = Value::fromText(std::move(v)); }
    void setDateTime(double days) { value_ = Value::fromDateTime(days); }
    void setNull() { value_ = Value(); }
    void setValue(Value v) { value_ = std::move(v); }

private:
    std::string name_;
    Value value_;
};

}  // namespace engine
