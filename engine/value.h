#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace engine {

using Blob = std::vector<std::uint8_t>;

// A date-time value: day count since 30 December 1899 with the time of day as the fraction.
struct DateTimeValue {
    double days = 0;
    bool operator==(const DateTimeValue&) const = default;
};

// One database value: null, float, integer, text (UTF-8), date-time or bytes.
class Value {
public:
    enum class Kind { Null, Float, Integer, Text, DateTime, Blob };

    Value() = default;
    static Value null() { return {}; }
    static Value fromFloat(double v) { return make<double>(v); }
    static Value fromInteger(std::int64_t v) { return make<std::int64_t>(v); }
    static Value fromText(std::string v) { return make<std::string>(std::move(v)); }
    static Value fromDateTime(double days) { return make<DateTimeValue>(DateTimeValue{days}); }
    static Value fromBlob(Blob v) { return make<Blob>(std::move(v)); }

    // In-place assignment, without building a temporary value.
    void setFloat(double v) { v_.template emplace<double>(v); }
    void setInteger(std::int64_t v) { v_.template emplace<std::int64_t>(v); }
    void setText(const char* p, std::size_t n) { v_.template emplace<std::string>(p, n); }
    void setDateTime(double days) { v_.template emplace<DateTimeValue>(DateTimeValue{days}); }
    void setBlob(const std::uint8_t* p, std::size_t n) { v_.template emplace<Blob>(p, p + n); }
    void setNull() { v_.template emplace<std::monostate>(); }

    Kind kind() const { return static_cast<Kind>(v_.index()); }
    bool isNull() const { return v_.index() == 0; }

    // Conversions follow the driver's rules: numbers from text are parsed (failure throws
    // DatabaseError), null gives 0 / empty, date-times convert to their day count.
    double asFloat() const {
        return v_.index() == 1 ? *std::get_if<double>(&v_) : convertToFloat();
    }
    std::int64_t asInteger() const;
    std::string asText() const;
    double asDateTime() const;
    Blob asBlob() const;

    // Raw access without conversion; valid only for the matching kind.
    double floatValue() const { return std::get<double>(v_); }
    std::int64_t integerValue() const { return std::get<std::int64_t>(v_); }
    const std::string& textValue() const { return std::get<std::string>(v_); }
    double dateTimeValue() const { return std::get<DateTimeValue>(v_).days; }
    const Blob& blobValue() const { return std::get<Blob>(v_); }

    bool operator==(const Value&) const = default;

    // Shortest text that reads back as the same double, '.' as decimal separator.
    static std::string formatNumber(double v);
    // YYYY-MM-DD HH:MM:SS
    static std::string formatDateTime(double days);

private:
    double convertToFloat() const;
    using Storage =
        std::variant<std::monostate, double, std::int64_t, std::string, DateTimeValue, Blob>;
    template <typename T, typename A>
    static Value make(A&& a) {
        Value v;
        v.v_.template emplace<T>(std::forward<A>(a));
        return v;
    }
    Storage v_;
};

}  // namespace engine
