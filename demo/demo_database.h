#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "suite/new_database_files.h"

namespace demo {

// Told the share of a creation done (0..1); may be empty.
using Progress = std::function<void(double)>;

// Creates a demo suite database at `path`: schema, a deterministic company data set (the same
// `seed` and `scale` give the same rows for the same day of creation), random logins, and the
// settings file beside it (see settingsPathFor), readable by its owner only, holding those
// logins as "USER NAME=", "PASSWORD=" and "ROLE PASSWORD=" lines.
//
// All or nothing (see suite::NewDatabaseFiles): an interruption leaves neither file under its
// name, and of two creations on one path the second is refused. Refuses a scale outside
// 1..1000. Throws engine::DatabaseError with a message for the user.
void createDemoDatabase(const std::string& path, int scale, std::uint64_t seed,
                        const Progress& progress = {});

// What lies at a demo database's path: nothing, the database with its settings file, or one of
// the two without the other (a creation of an older build that was interrupted, or a settings
// file lost).
using DemoFiles = suite::NewDatabaseFiles::Found;
DemoFiles inspectDemoFiles(const std::string& path);

// The demo database at `path`, created when there is none. One that an interrupted creation
// left incomplete is removed and created again. `starting` is told what was found (None or
// Incomplete) before a creation starts. A creation by another process that ends first is taken
// as it is. Returns what was found.
DemoFiles ensureDemoDatabase(const std::string& path, int scale, std::uint64_t seed,
                             const std::function<void(DemoFiles)>& starting,
                             const Progress& progress = {});

// Removes an incomplete demo database (the database, its journals, its settings file) if it is
// still incomplete once no creation is moving files into place. Throws engine::DatabaseError.
void removeIncompleteDemo(const std::string& path);

}  // namespace demo
