#include "engine/field.h"

#include <cstdio>
#include <string>

#include "engine/date_time.h"
#include "engine/format_settings.h"
#include "engine/query.h"

namespace engine {

Field::Field(Query& query, int index, std::string name, FieldType type)
    : query_(&query), index_(index), name_(std::move(name)), type_(type) {}

const Value& Field::value() const { return query_->valueAt(index_); }

std::string Field::asString() const { return value().asText(); }

std::string Field::displayText() const { return displayTextOf(value()); }

std::string Field::displayTextOf(const Value& v) {
    switch (v.kind()) {
        case Value::Kind::Float: {
            std::string s = Value::formatNumber(v.floatValue());
            const char sep = FormatSettings::decimalSeparator();
            for (char& c : s)
                if (c == '.') c = sep;
            return s;
        }
        case Value::Kind::DateTime: {
            const CivilDateTime c = DateTime::toCivil(v.dateTimeValue());
            char buf[40];
            if (c.hour || c.minute || c.second)
                std::snprintf(buf, sizeof buf, "%02d/%02d/%04d %02d:%02d:%02d", c.day, c.month,
                              c.year, c.hour, c.minute, c.second);
            else
                std::snprintf(buf, sizeof buf, "%02d/%02d/%04d", c.day, c.month, c.year);
            return buf;
        }
        case Value::Kind::Blob:
            return "(BLOB)";
        default:
            return v.asText();
    }
}

double Field::asFloat() const { return value().asFloat(); }
std::int64_t Field::asInteger() const { return value().asInteger(); }
double Field::asDateTime() const { return value().asDateTime(); }
Blob Field::asBlob() const { return value().asBlob(); }

void Field::setValue(Value v) { query_->setValueAt(index_, std::move(v)); }

}  // namespace engine
