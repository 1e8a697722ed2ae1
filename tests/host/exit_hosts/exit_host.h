/* The steps of the exit hosts (exit_host.c), shared by the host without Qt and the Qt host. */
#pragma once

#ifdef __cplusplus
extern "C" {
#endif

struct exit_host_options {
    const char* module;
    const char* database; /* DBSync on a scratch database when set */
    int libexit;
    int unload;
    int thread;
    int close_on_main;
};

typedef void (*dbsync_fn)(void*, void*, void*);

int exit_host_parse(int argc, char** argv, struct exit_host_options* options);
/* Loads the module and leaves as the options say; 0 when every step went as asked. */
int exit_host_run(const struct exit_host_options* options);
/* Calls DBSync; each host program brings its own (the Qt host catches what it raises). */
int exit_host_dbsync(dbsync_fn sync, void* handle);

#ifdef __cplusplus
}
#endif
