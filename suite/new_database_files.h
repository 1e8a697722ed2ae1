#pragma once

#include <string>

namespace suite {

// The logins a new suite database is made with, as its settings file keeps them.
struct Logins {
    std::string user;
    std::string password;
    std::string rolePassword;
};

// A suite database file and the settings file beside it (see settingsPathFor), about to be
// created. The constructor refuses, with a message for the user, an empty path, a database
// named like its own settings file, a missing folder and a database or settings file that
// already exists (nothing is ever replaced). Unless commit() ran, the destructor removes what
// was created, so that a failure leaves neither file behind. Throws engine::DatabaseError.
class NewDatabaseFiles {
public:
    // `what` names the database in messages ("banco de demonstração").
    NewDatabaseFiles(std::string path, std::string what);
    ~NewDatabaseFiles();
    NewDatabaseFiles(const NewDatabaseFiles&) = delete;
    NewDatabaseFiles& operator=(const NewDatabaseFiles&) = delete;

    const std::string& path() const { return path_; }
    const std::string& settingsPath() const { return settings_; }

    // Writes the logins as "USER NAME=", "PASSWORD=" and "ROLE PASSWORD=" lines into a new
    // settings file that only its owner can read.
    void writeLogins(const Logins& logins);
    // Keeps both files; the database (it holds password hashes) becomes owner-only as well.
    void commit();

private:
    std::string path_;
    std::string settings_;
    bool settingsWritten_ = false;
    bool committed_ = false;
};

}  // namespace suite
