#pragma once

#include <optional>
#include <string>

#include "engine/param_list.h"
#include "suite/schema.h"

namespace suite {

// The settings file that goes with a database file: same name, extension ".settings"
// ("/x/demo.db" -> "/x/demo.settings").
std::string settingsPathFor(const std::string& databasePath);

// The NAME=VALUE lines of the settings file beside a database; nothing when there is none.
// Throws DatabaseError, naming the file, when it holds a password and others may read it.
std::optional<engine::ParamList> readSettingsFor(const std::string& databasePath);
std::optional<engine::ParamList> readSettingsFile(const std::string& path);
// Whether settings hold a password (of the login or of the role).
bool holdsSecrets(const engine::ParamList& params);

// Whether a file is a suite database and of which schema version (see Schema::inspectFile).
inline SchemaInfo inspectDatabaseFile(const std::string& path) { return Schema::inspectFile(path); }

}  // namespace suite
