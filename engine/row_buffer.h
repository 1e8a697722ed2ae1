#pragma once

#include <sys/mman.h>

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <memory>
#include <new>
#include <vector>

#include "engine/value.h"

namespace engine {

// Rows read from a cursor, kept in chunks so that growing never moves the rows already read. The
// chunks grow with the rows (16 rows, then twice the rows of the one before, up to 65,536), so
// that a query of one row holds one small chunk and a long one few large ones; a row's values are
// made when the row is read. Without keeping rows, two rows take turns: the one read last, and
// the one the next read goes into (so that reading past the end leaves the last row as it was).
class RowBuffer {
public:
    RowBuffer() = default;
    ~RowBuffer() { release(); }
    RowBuffer(const RowBuffer&) = delete;
    RowBuffer& operator=(const RowBuffer&) = delete;

    void reset(std::size_t columns, bool keepRows = true) {
        release();
        columns_ = columns ? columns : 1;
        keepRows_ = keepRows;
    }
    // Slots for one more row (null values); the row counts once `commit()` is called.
    Value* appendSlot() {
        const std::size_t slot = keepRows_ ? rows_ : rows_ % 2;
        if (slot == made_) {
            if (made_ == capacity_) grow();
            std::uninitialized_value_construct_n(at(made_), columns_);
            ++made_;
        }
        return at(slot);
    }
    void commit() { ++rows_; }
    // Forgets a slot handed out but not committed.
    void discardSlot() {
        Value* slot = at(keepRows_ ? rows_ : rows_ % 2);
        for (std::size_t i = 0; i < columns_; ++i) slot[i].setNull();
    }
    // A row read so far (without keeping rows, only the last one read is there).
    Value* row(std::size_t index) { return at(keepRows_ ? index : index % 2); }
    const Value* row(std::size_t index) const { return at(keepRows_ ? index : index % 2); }
    // Whether a row read so far is still there (without keeping rows, only the last one read).
    bool holds(std::size_t index) const {
        return index < rows_ && (keepRows_ || index + 1 == rows_);
    }
    std::size_t size() const { return rows_; }

private:
    struct Chunk {
        Value* values;
        std::size_t first;  // the first row it holds
        std::size_t rows;
    };
    static constexpr std::size_t kFirstChunk = 16;
    static constexpr std::size_t kMaxChunk = 65536;
    static constexpr std::size_t kLargePage = 2 * 1024 * 1024;

    void grow() {
        const std::size_t rows =
            chunks_.empty() ? kFirstChunk : std::min(chunks_.back().rows * 2, kMaxChunk);
        chunks_.push_back({allocate(rows * columns_ * sizeof(Value)), capacity_, rows});
        capacity_ += rows;
    }
    // Large chunks in large pages where the system offers them: far fewer page faults for the
    // memory that a long query fills.
    static Value* allocate(std::size_t bytes) {
        void* p = nullptr;
#ifdef MADV_HUGEPAGE
        if (bytes >= kLargePage) {
            const std::size_t size = (bytes + kLargePage - 1) / kLargePage * kLargePage;
            p = std::aligned_alloc(kLargePage, size);
            if (p) ::madvise(p, size, MADV_HUGEPAGE);
        } else {
            p = std::malloc(bytes);
        }
#else
        p = std::malloc(bytes);
#endif
        if (!p) throw std::bad_alloc();
        return static_cast<Value*>(p);
    }
    Value* at(std::size_t index) const {
        // the last chunk holds most rows; earlier ones are found from the back
        std::size_t k = chunks_.size() - 1;
        while (chunks_[k].first > index) --k;
        return chunks_[k].values + (index - chunks_[k].first) * columns_;
    }
    void release() {
        for (const Chunk& c : chunks_) {
            const std::size_t made = std::min(c.rows, made_ > c.first ? made_ - c.first : 0);
            std::destroy_n(c.values, made * columns_);
            std::free(c.values);
        }
        chunks_.clear();
        rows_ = made_ = capacity_ = 0;
    }

    std::vector<Chunk> chunks_;
    std::size_t columns_ = 1;
    std::size_t rows_ = 0;      // rows read
    std::size_t made_ = 0;      // row slots whose values exist
    std::size_t capacity_ = 0;  // row slots the chunks hold
    bool keepRows_ = true;
};

}  // namespace engine
