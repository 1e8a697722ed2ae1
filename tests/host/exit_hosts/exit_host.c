/* A host program as small as a host can be: it loads the report module with dlopen and leaves in
   the order its options say, without Qt of its own. The module's exit cases run it as a process:
   exit_host MODULE [--dbsync DBFILE] [--libexit] [--dlclose] [--thread] [--close-on-main]
   --thread does the work on a worker thread (joined before main returns); --close-on-main then
   leaves LibExit and dlclose to the main thread. Exit status 0 when every step went as asked. */
#include <dlfcn.h>
#include <pthread.h>
#include <stdio.h>
#include <string.h>

#include "exit_host.h"

typedef void* (*open_fn)(const char*, const char*);
typedef int (*execute_fn)(void*, const char*, const char* const*, const char* const*, int);
typedef const char* (*last_error_fn)(void);
typedef void (*libexit_fn)(void);

static struct exit_host_options options;
static void* module;
static int failed;

/* Function pointers from dlsym, as POSIX has them taken (ISO C has no such conversion). */
#define SYMBOL(target, library, name) (*(void**)(&(target)) = dlsym((library), (name)))

static void find(void* target, const char* name) {
    if (!(*(void**)target = dlsym(module, name))) {
        fprintf(stderr, "exit_host: %s: %s\n", name, dlerror());
        failed = 1;
    }
}

/* A database with the host's session table, opened through the engine's C API, lent to DBSync. */
static void dbsync(void) {
    void* engine = dlopen("libctbengine.so", RTLD_NOW | RTLD_NOLOAD);
    if (!engine) {
        fprintf(stderr, "exit_host: the engine is not loaded with the module\n");
        failed = 1;
        return;
    }
    open_fn open;
    execute_fn execute;
    last_error_fn last_error;
    SYMBOL(open, engine, "ctb_open");
    SYMBOL(execute, engine, "ctb_execute");
    SYMBOL(last_error, engine, "ctb_last_error");
    char params[4200];
    snprintf(params, sizeof params, "SERVER NAME=%s\nCREATE=TRUE", options.database);
    void* handle = open("SQLITE", params);
    if (!handle ||
        execute(handle,
                "create table tavro.tavro_session (name varchar2(200) not null, "
                "c_value varchar2(4000), n_value number)",
                NULL, NULL, 0) != 0) {
        fprintf(stderr, "exit_host: %s\n", last_error());
        failed = 1;
        dlclose(engine);
        return;
    }
    dbsync_fn sync;
    find(&sync, "DBSync");
    if (sync && exit_host_dbsync(sync, handle) != 0) failed = 1;
    /* The handle stays open: the process ends with it, as a host that forgets to close it. */
    dlclose(engine);
}

static void leave(void) {
    if (options.libexit) {
        libexit_fn libexit;
        find(&libexit, "LibExit");
        if (libexit) libexit();
    }
    if (options.unload && dlclose(module) != 0) {
        fprintf(stderr, "exit_host: dlclose: %s\n", dlerror());
        failed = 1;
    }
}

static void* work(void* unused) {
    (void)unused;
    module = dlopen(options.module, RTLD_NOW | RTLD_LOCAL);
    if (!module) {
        fprintf(stderr, "exit_host: %s\n", dlerror());
        failed = 1;
        return NULL;
    }
    if (options.database) dbsync();
    if (!options.close_on_main) leave();
    return NULL;
}

int exit_host_run(const struct exit_host_options* o) {
    options = *o;
    if (options.thread) {
        pthread_t worker;
        if (pthread_create(&worker, NULL, work, NULL) != 0) return 1;
        pthread_join(worker, NULL);
    } else {
        work(NULL);
    }
    if (module && options.close_on_main) leave();
    return failed;
}

int exit_host_parse(int argc, char** argv, struct exit_host_options* o) {
    memset(o, 0, sizeof *o);
    if (argc < 2) return -1;
    o->module = argv[1];
    for (int i = 2; i < argc; ++i) {
        if (strcmp(argv[i], "--dbsync") == 0 && i + 1 < argc)
            o->database = argv[++i];
        else if (strcmp(argv[i], "--libexit") == 0)
            o->libexit = 1;
        else if (strcmp(argv[i], "--dlclose") == 0)
            o->unload = 1;
        else if (strcmp(argv[i], "--thread") == 0)
            o->thread = 1;
        else if (strcmp(argv[i], "--close-on-main") == 0)
            o->close_on_main = 1;
        else if (strcmp(argv[i], "--qapplication") != 0)
            return -1;
    }
    return 0;
}
