/* C API of the database engine, for host programs written in any language. */
#pragma once

#ifdef __cplusplus
extern "C" {
#endif

/* An open database connection of the engine's default session; what DBSync takes. */
typedef struct ctb_handle ctb_handle;

/* Opens a database in the default session through the named driver ("ORACLE" or "SQLITE"),
   parameters as NAME=VALUE lines ("SERVER NAME", "USER NAME", "PASSWORD", ...).
   Returns NULL on failure; ctb_last_error() tells why. */
ctb_handle* ctb_open(const char* driver_name, const char* params_text);

/* Runs one statement in the server's dialect. Named parameters (:NAME) take the texts of
   `values` by the names in `names` (count `n`, NULL allowed when 0); a NULL value is null.
   Returns 0 on success, -1 on failure. */
int ctb_execute(ctb_handle* handle, const char* sql, const char* const* names,
                const char* const* values, int n);

/* Runs a query and calls `row` for every row with the fields as text (NULL for null);
   a non-zero return from `row` stops. Returns 0 on success, -1 on failure. */
typedef int (*ctb_row_callback)(void* context, int column_count, const char* const* names,
                                const char* const* values);
int ctb_query(ctb_handle* handle, const char* sql, const char* const* names,
              const char* const* values, int n, ctb_row_callback row, void* context);

/* Closes a handle opened by ctb_open. */
void ctb_close(ctb_handle* handle);

/* Text of the last failure of this thread ("" when none). */
const char* ctb_last_error(void);

#ifdef __cplusplus
}
#endif
