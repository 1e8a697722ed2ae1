#pragma once

#include <memory>

struct pg_result;

namespace engine::postgres {

// Frees a libpq result.
struct ResultDeleter {
    void operator()(pg_result* result) const;
};

// A libpq result, owned.
using ResultHandle = std::unique_ptr<pg_result, ResultDeleter>;

}  // namespace engine::postgres
