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

#include <stddef.h>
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

/* A further file of the same run, in another format. */
typedef struct ctb_render_output {
    const char* format;      /* as ctb_render_request.format */
    const char* output_file; /* as ctb_render_request.output_file */
} ctb_render_output;

/* One report rendered without a window (the host's batch rendering), into one file per format. */
typedef struct ctb_render_request {
    const char* report;      /* report code: "CTB003", "CTB004" (case ignored) */
    int company;             /* company code; one the login may see */
    const char* base_date;   /* "YYYY-MM-DD" */
    int cost_objects;        /* non-zero: break the expense list down by cost object (CTB003) */
    const char* format;      /* "pdf", "txt" (the laid-out lines, tab-separated) or "xlsx" */
    const char* output_file; /* UTF-8 path; its folder must exist */
    /* Further files of the same run, or null and 0: each format at most once among all the
       outputs, every file a different one. */
    const ctb_render_output* more_outputs;
    size_t more_output_count;
} ctb_render_request;

#define CTB_RENDER_WRITTEN 0
#define CTB_RENDER_FAILED 1
#define CTB_RENDER_NO_DATA 3

/* Renders one report through its own form, run routine and layout, after DBSync, on the host's
   user-interface thread; shows nothing on the screen. The report runs once and is laid out once
   for all its files. Each file is written under a temporary name beside it and renamed when
   complete, so it appears whole or not at all; a run that fails before its files are complete
   leaves none of them. Returns
   CTB_RENDER_WRITTEN, CTB_RENDER_NO_DATA (the selection has no data) or CTB_RENDER_FAILED; for the
   last two the reason (UTF-8, the database's or the module's message) is copied into `message`
   (cut to `message_size` - 1 bytes, always terminated) when it is not null. Never throws. */
int RenderReport(const ctb_render_request* request, char* message, size_t message_size);

/* The entry points as pointers, for dlsym. */
typedef void (*ctb_dbsync_fn)(void*, void*, void*);
typedef void (*ctb_report_fn)(void*, uintptr_t, void*);
typedef void (*ctb_libexit_fn)(void);
typedef int (*ctb_render_fn)(const ctb_render_request*, char*, size_t);

#ifdef __cplusplus
}
#endif
