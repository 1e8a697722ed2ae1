#pragma once

namespace suite {

// Keys of the per-connection server state (engine::ServerState) that the suite's routines keep,
// and that the dialect reads for the session's formats.
struct SessionKeys {
    // double: the session's current company; absent until set, erased when set to null.
    static constexpr const char* kCompany = "tavro.empresa";
    // std::string: date format of the session, as the server writes it ("DD/MM/YYYY").
    static constexpr const char* kNlsDateFormat = "NLS_DATE_FORMAT";
    // std::string: decimal then group separator (",." in Brazil).
    static constexpr const char* kNlsNumericCharacters = "NLS_NUMERIC_CHARACTERS";
    // std::string: the role enabled by SET ROLE, in capitals.
    static constexpr const char* kRole = "tavro.role";
};

}  // namespace suite
