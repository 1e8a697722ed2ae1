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
// created, all or nothing. The constructor refuses, with a message for the user, an empty path,
// a database named like its own settings file, a missing folder and a database or settings file
// that already exists (nothing is ever replaced); then it makes a private work folder beside
// the files, where both are built. commit() moves the settings file, then the database, into
// place, each only if its name is still free, so an interruption leaves neither under its name
// and of two creations on one path the second is refused. Unless commit() ran, the destructor
// removes the work folder. Throws engine::DatabaseError.
class NewDatabaseFiles {
public:
    // `what` names the database in messages ("banco de demonstração").
    NewDatabaseFiles(std::string path, std::string what);
    ~NewDatabaseFiles();
    NewDatabaseFiles(const NewDatabaseFiles&) = delete;
    NewDatabaseFiles& operator=(const NewDatabaseFiles&) = delete;

    // Where the database is built until commit(): an empty file that only its owner can read
    // (it will hold password hashes).
    const std::string& path() const { return workPath_; }

    // Writes the logins as "USER NAME=", "PASSWORD=" and "ROLE PASSWORD=" lines into a new
    // settings file that only its owner can read.
    void writeLogins(const Logins& logins);
    // Puts both files in place. The database must be closed.
    void commit();

    // What lies at a database's path: nothing, the database with its settings file, or one of
    // the two without the other (a creation of an older build that was interrupted, or a
    // settings file lost).
    enum class Found { None, Complete, Incomplete };
    static Found inspect(const std::string& path);
    // Removes an incomplete database (the database, its journals, its settings file) if it is
    // still incomplete once no creation is moving files into place.
    static void removeIncomplete(const std::string& path);

private:
    class WorkFolder;

    std::string path_;
    std::string settings_;
    std::string what_;
    std::unique_ptr<WorkFolder> work_;
    std::string workPath_;
    std::string workSettings_;
    bool committed_ = false;
};

}  // namespace suite
