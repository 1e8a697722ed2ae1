#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "engine/value.h"

namespace engine {

// Rows read from a cursor, kept in fixed-size chunks so that growing never moves the rows
// already read.
class RowBuffer {
public:
    void reset(std::size_t columns) {
        chunks_.clear();
        columns_ = columns;
        rows_ = 0;
    }
    // Slots for one more row (null values); the row counts once `commit()` is called.
    Value* appendSlot() {
        const std::size_t chunk = rows_ / kRowsPerChunk;
        if (chunk == chunks_.size())
            chunks_.push_back(std::make_unique<Value[]>(kRowsPerChunk * (columns_ ? columns_ : 1)));
        return row(rows_);
    }
    void commit() { ++rows_; }
    // Forgets a slot handed out but not committed.
    void discardSlot() {
        Value* slot = row(rows_);
        for (std::size_t i = 0; i < columns_; ++i) slot[i] = Value();
    }
    Value* row(std::size_t index) {
        return chunks_[index / kRowsPerChunk].get() + (index % kRowsPerChunk) * columns_;
    }
    const Value* row(std::size_t index) const {
        return chunks_[index / kRowsPerChunk].get() + (index % kRowsPerChunk) * columns_;
    }
    std::size_t size() const { return rows_; }

private:
    static constexpr std::size_t kRowsPerChunk = 4096;
    std::vector<std::unique_ptr<Value[]>> chunks_;
    std::size_t columns_ = 0;
    std::size_t rows_ = 0;
};

}  // namespace engine
