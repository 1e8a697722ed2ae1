#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "engine/param_list.h"
#include "suite/schema.h"

namespace suite {

// Creates a demo suite database at `path`: schema, a deterministic company data set (the same
// `seed` and `scale` give the same rows for the same day of creation), random logins, and the
// settings file beside it (see settingsPathFor), readable by its owner only, holding those
// logins as "USER NAME=", "PASSWORD=" and "ROLE PASSWORD=" lines. Refuses an existing database
// or settings file and a scale outside 1..1000. On failure leaves neither file behind. Throws
// engine::DatabaseError with a message for the user.
void createDemoDatabase(const std::string& path, int scale, std::uint64_t seed);

// The settings file that goes with a database file: same name, extension ".settings"
// ("/x/demo.db" -> "/x/demo.settings").
std::string settingsPathFor(const std::string& databasePath);

// The NAME=VALUE lines of the settings file beside a database; nothing when there is none.
std::optional<engine::ParamList> readSettingsFor(const std::string& databasePath);

// Whether a file is a suite database and of which schema version (see Schema::inspectFile).
inline SchemaInfo inspectDatabaseFile(const std::string& path) { return Schema::inspectFile(path); }

}  // namespace suite
