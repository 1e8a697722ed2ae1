/* The report module's entry points, as a host program calls them after loading
   libctbreports.so (dlopen, then dlsym by these names).

   Order of use: load the library (its start-up creates the module's long-lived objects and
   touches no database); DBSync with the host's open database handle; the report entry points as
   often as the user asks; LibExit; unload.

   Every entry point runs on the host's user-interface thread, inside the host's QApplication
   (the module creates its own when the host has none).

   Failures: an entry point catches nothing. A failure inside one (a refused database handle, a
   database error while reading the server's clock, a report form that could not be created)
   leaves it as a C++ exception derived from std::exception, whose what() is the message; the
   steps already done stay done. A host written in C++ must call the entry points inside
   try/catch. Exceptions raised later inside the module's own windows never reach the host. */
#pragma once

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Attaches the module to the host's connection. `database_handle` is the ctb_handle* that
   ctb_open() returned (an engine::DatabaseHandle*): it is borrowed, never closed. The host
   leaves its session parameters in tavro.tavro_session beforehand (rows named "*BDE*<NAME>");
   the module reads and deletes them. The first and third arguments are ignored. */
void DBSync(void* ignored, void* database_handle, void* ignored2);

/* Opens a new income statement form. Only the lowest byte of `modal` counts: 0 shows the form
   and returns at once; any other value runs it modally (after checking that the server's clock
   is within three hours of this machine's) and returns when it closes. */
void Ex_F_RDemonstrativoResultadoExercicio(void* ignored, uintptr_t modal, void* unused);

/* Opens a new financial balance sheet form; `modal` as above. */
void Ex_F_RBalancoPatrimonialFinanceiro(void* ignored, uintptr_t modal, void* unused);

/* Releases the module's long-lived objects; report forms still open are closed first. Harmless
   twice or before DBSync. Call it before unloading the library. */
void LibExit(void);

/* The entry points as pointers, for dlsym. */
typedef void (*ctb_dbsync_fn)(void*, void*, void*);
typedef void (*ctb_report_fn)(void*, uintptr_t, void*);
typedef void (*ctb_libexit_fn)(void);

#ifdef __cplusplus
}
#endif
