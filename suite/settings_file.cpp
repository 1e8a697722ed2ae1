#include "suite/settings_file.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/database_error.h"
#include "engine/private_file.h"

namespace suite {

std::string settingsPathFor(const std::string& databasePath) {
    std::filesystem::path path(databasePath);
    path.replace_extension(".settings");
    return path.string();
}

std::optional<engine::ParamList> readSettingsFor(const std::string& databasePath) {
    const std::string path = settingsPathFor(databasePath);
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    auto params = engine::ParamList::fromText(text.str());
    if (holdsSecrets(params))
        if (auto refusal = engine::PrivateFile::refusal(path))
            throw engine::DatabaseError(*refusal);
    return params;
}

bool holdsSecrets(const engine::ParamList& params) {
    return !params.valueOr("PASSWORD", "").empty() || !params.valueOr("ROLE PASSWORD", "").empty();
}

SettingsRead readSettingsFile(const std::string& settingsPath) {
    SettingsRead read;
    std::error_code error;
    const auto status = std::filesystem::status(settingsPath, error);
    if (status.type() == std::filesystem::file_type::not_found) {
        read.problem = SettingsRead::Problem::Missing;
        return read;
    }
    if (status.type() == std::filesystem::file_type::directory) {
        read.problem = SettingsRead::Problem::Folder;
        return read;
    }
    std::ifstream in(settingsPath, std::ios::binary);
    if (!in) {
        read.problem = SettingsRead::Problem::Unreadable;
        read.reason = std::strerror(errno);
        return read;
    }
    std::ostringstream text;
    text << in.rdbuf();
    if (in.bad()) {
        read.problem = SettingsRead::Problem::Unreadable;
        read.reason = std::strerror(errno);
        return read;
    }
    const auto all = engine::ParamList::fromText(text.str());
    std::vector<std::string> lines;
    int number = 0;
    for (const auto& line : all.lines()) {
        ++number;
        if (line.find_first_not_of(" \t") == std::string::npos) continue;
        const auto eq = line.find('=');
        if (eq == std::string::npos || line.find_first_not_of(" \t") == eq) {
            read.problem = SettingsRead::Problem::MalformedLine;
            read.line = number;
            return read;
        }
        lines.push_back(line);
    }
    if (lines.empty()) {
        read.problem = SettingsRead::Problem::Empty;
        return read;
    }
    read.values.setLines(std::move(lines));
    if (holdsSecrets(read.values))
        if (auto refusal = engine::PrivateFile::refusal(settingsPath)) {
            read.problem = SettingsRead::Problem::OpenToOthers;
            read.reason = std::move(*refusal);
            read.values = engine::ParamList();
        }
    return read;
}

}  // namespace suite
