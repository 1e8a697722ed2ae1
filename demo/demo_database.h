#pragma once

#include <cstdint>
#include <string>

namespace demo {

// Creates a demo suite database at `path`: schema, a deterministic company data set (the same
// `seed` and `scale` give the same rows for the same day of creation), random logins, and the
// settings file beside it (see settingsPathFor), readable by its owner only, holding those
// logins as "USER NAME=", "PASSWORD=" and "ROLE PASSWORD=" lines. Refuses an existing database
// or settings file and a scale outside 1..1000. On failure leaves neither file behind. Throws
// engine::DatabaseError with a message for the user.
void createDemoDatabase(const std::string& path, int scale, std::uint64_t seed);

}  // namespace demo
