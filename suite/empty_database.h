#pragma once

#include <string>

#include "suite/new_database_files.h"

namespace suite {

// Creates a new, empty suite database at `path`: the schema and its version row, one login
// named `user` (letters, digits and '_', up to 30, stored in capitals) with the role TAVRO_USER
// and random passwords, and the settings file beside it, readable by its owner only. No
// companies, no movements. Refuses existing files (see NewDatabaseFiles); on failure leaves
// neither file behind. Throws engine::DatabaseError with a message for the user.
Logins createEmptyDatabase(const std::string& path, const std::string& user);

}  // namespace suite
