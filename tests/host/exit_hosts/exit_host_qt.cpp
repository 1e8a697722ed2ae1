// The Qt host: its own QApplication on main's stack, gone before the exit handlers run.
#include <QApplication>
#include <cstdio>
#include <exception>

#include "exit_host.h"

int exit_host_dbsync(dbsync_fn sync, void* handle) {
    try {
        sync(nullptr, handle, nullptr);
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "DBSync: %s\n", e.what());
        return 1;
    }
}

int main(int argc, char** argv) {
    exit_host_options options;
    if (exit_host_parse(argc, argv, &options) != 0) {
        std::fprintf(stderr, "usage: exit_host_qt MODULE [--dbsync DB] [--libexit] [--dlclose]\n");
        return 2;
    }
    QApplication app(argc, argv);
    return exit_host_run(&options);
}
