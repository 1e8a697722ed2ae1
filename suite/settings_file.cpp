#include "suite/settings_file.h"

#include <filesystem>
#include <fstream>
#include <sstream>

namespace suite {

std::string settingsPathFor(const std::string& databasePath) {
    std::filesystem::path path(databasePath);
    path.replace_extension(".settings");
    return path.string();
}

std::optional<engine::ParamList> readSettingsFor(const std::string& databasePath) {
    std::ifstream in(settingsPathFor(databasePath), std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    return engine::ParamList::fromText(text.str());
}

}  // namespace suite
