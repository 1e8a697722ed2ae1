#pragma once

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/param_list.h"

// A scratch database file in a private temporary folder, removed afterwards.
class ScratchFile {
public:
    ScratchFile() {
        char pattern[] = "/tmp/ctb-engine-XXXXXX";
        dir_ = mkdtemp(pattern);
        path_ = dir_ + "/scratch.db";
    }
    ~ScratchFile() {
        std::error_code ignored;
        std::filesystem::remove_all(dir_, ignored);
    }
    const std::string& path() const { return path_; }
    const std::string& dir() const { return dir_; }
    engine::ParamList params() const {
        return engine::ParamList::fromText("SERVER NAME=" + path_ + "\nCREATE=TRUE");
    }

private:
    std::string dir_;
    std::string path_;
};
