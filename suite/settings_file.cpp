#include "suite/settings_file.h"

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
    return readSettingsFile(settingsPathFor(databasePath));
}

std::optional<engine::ParamList> readSettingsFile(const std::string& path) {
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

}  // namespace suite
