#pragma once

#include <cstdint>
#include <string>

#include "engine/field_type.h"
#include "engine/value.h"

namespace engine {

class Query;

// A column of an open query, reading the query's current row.
class Field {
public:
    Field(Query& query, int index, std::string name, FieldType type);

    int index() const { return index_; }
    const std::string& fieldName() const { return name_; }  // as the server reports it
    const std::string& displayLabel() const { return label_.empty() ? name_ : label_; }
    void setDisplayLabel(std::string label) { label_ = std::move(label); }
    FieldType dataType() const { return type_; }

    const Value& value() const;
    bool isNull() const { return value().isNull(); }
    std::string asString() const;
    // The text a data-aware control shows: numbers in their shortest form with the user's
    // decimal separator, dates as dd/mm/yyyy (with the time when it is not midnight).
    std::string displayText() const;
    static std::string displayTextOf(const Value& v);
    double asFloat() const;
    std::int64_t asInteger() const;
    double asDateTime() const;
    Blob asBlob() const;

    // A cached edit of the current row's value: seen by readers of this query, never sent to
    // the database.
    void setValue(Value v);

private:
    Query* query_;
    int index_;
    std::string name_;
    std::string label_;
    FieldType type_;
};

}  // namespace engine
