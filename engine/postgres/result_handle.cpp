/*
 * Lets ResultHandle release a libpq result through PQclear when the handle goes out of scope.
 */
#include "engine/postgres/result_handle.h"

#include <libpq-fe.h>

namespace engine::postgres {

void ResultDeleter::operator()(pg_result* result) const { PQclear(result); }

}  // namespace engine::postgres
