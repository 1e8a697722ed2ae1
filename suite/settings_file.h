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
// Whether settings hold a password (of the login or of the role).
bool holdsSecrets(const engine::ParamList& params);

// A settings file read, or what kept it from being read, so that a program can say which.
struct SettingsRead {
    enum class Problem {
        None,
        Missing,        // no file of that name
        Folder,         // a folder in the file's place
        Unreadable,     // the system refused to read it (`reason`)
        Empty,          // no NAME=VALUE line at all
        MalformedLine,  // a line that is neither blank nor NAME=VALUE (`line`, from 1)
        OpenToOthers,   // holds a password and others may read it (`reason`: the refusal)
    };
    Problem problem = Problem::None;
    int line = 0;
    std::string reason;
    engine::ParamList values;
};
SettingsRead readSettingsFile(const std::string& settingsPath);

// Whether a file is a suite database and of which schema version (see Schema::inspectFile).
inline SchemaInfo inspectDatabaseFile(const std::string& path) { return Schema::inspectFile(path); }

}  // namespace suite
