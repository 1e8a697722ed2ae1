#pragma once

#include <memory>
#include <string>

namespace suite {

// The logins a new suite database is made with, as its settings file keeps them.
struct Logins {
    std::string user;
    std::string password;
    std::string rolePassword;
};

// A suite database file and the settings file beside it (see settingsPathFor), about to be
// created all or nothing: both are built in a private work folder beside the final ones and
// moved into place together by commit(), never over an existing file, so an interruption leaves
// neither (the next creation clears the abandoned work folder) and of two creations on one path
// the second is refused. The constructor refuses, with a message for the user, an empty path, a
// database named like its own settings file, a missing folder and a database or settings file
// that already exists. Throws engine::DatabaseError.
class NewDatabaseFiles {
public:
    // `what` names the database in messages ("banco de demonstração").
    NewDatabaseFiles(std::string path, std::string what);
    ~NewDatabaseFiles();  // removes the work folder and whatever is left in it
    NewDatabaseFiles(const NewDatabaseFiles&) = delete;
    NewDatabaseFiles& operator=(const NewDatabaseFiles&) = delete;

    const std::string& path() const { return path_; }
    const std::string& settingsPath() const { return settings_; }
    // Where the database is built until commit().
    const std::string& workPath() const { return workDatabase_; }

    // Writes the logins as "USER NAME=", "PASSWORD=" and "ROLE PASSWORD=" lines into a new
    // settings file that only its owner can read, in the work folder.
    void writeLogins(const Logins& logins);
    // Makes the database owner-only (it holds password hashes), writes both files to disk and
    // moves them into place, the settings file first. The database must be closed.
    void commit();

    // What lies at a database's path: nothing, the database with its settings file, or one of
    // the two without the other (an interrupted creation of an older build, a lost file).
    enum class Found { None, Complete, Incomplete };
    static Found inspect(const std::string& path);
    // Removes an incomplete pair (the database, its journals, its settings file) if it is still
    // incomplete once no creation is moving files into place.
    static void removeIncomplete(const std::string& path);

private:
    class WorkFolder;
    std::string path_;
    std::string settings_;
    std::string what_;
    std::unique_ptr<WorkFolder> work_;
    std::string workDatabase_;
    std::string workSettings_;
};

}  // namespace suite
