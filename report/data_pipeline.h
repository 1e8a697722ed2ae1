#pragma once

#include <QString>

#include "engine/value.h"

namespace report {

// A report's view of a row source. The report moves along the rows and reads fields by name;
// it never opens or closes what lies under the pipeline.
class DataPipeline {
public:
    virtual ~DataPipeline() = default;

    virtual QString name() const = 0;
    virtual void first() = 0;
    virtual void next() = 0;
    virtual bool eof() const = 0;
    // 1-based position of the current row, so that layout can come back to it; 0 when none.
    virtual int position() const = 0;
    virtual void seek(int position) = 0;
    // The current row's value of a field; null when the field does not exist or there is no row.
    virtual engine::Value value(const QString& field) const = 0;
    virtual bool hasField(const QString& field) const = 0;
};

}  // namespace report
