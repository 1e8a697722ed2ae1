/* The host without Qt: main returns as soon as the steps are done. */
#include <stdio.h>

#include "exit_host.h"

int exit_host_dbsync(dbsync_fn sync, void* handle) {
    sync(NULL, handle, NULL);
    return 0;
}

int main(int argc, char** argv) {
    struct exit_host_options options;
    if (exit_host_parse(argc, argv, &options) != 0) {
        fprintf(stderr, "usage: exit_host MODULE [--dbsync DB] [--libexit] [--dlclose] [--thread]\n");
        return 2;
    }
    return exit_host_run(&options);
}
