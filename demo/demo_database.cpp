#include "demo/demo_database.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "demo/demo_generator.h"
#include "engine/database_error.h"
#include "engine/sqlite/sqlite_connection.h"
#include "suite/schema.h"
#include "suite/settings_file.h"

namespace demo {

namespace fs = std::filesystem;

namespace {

[[noreturn]] void fail(const std::string& message) { throw engine::DatabaseError(message); }

std::string systemError() { return std::strerror(errno); }

// An exclusive advisory lock on a folder, held while this object lives. Creations take the lock
// of the database's folder only while they move files into place or clear leftovers, so those
// steps never interleave; a work folder's own lock tells that its creation is still running.
class FolderLock {
public:
    FolderLock(const std::string& folder, bool wait) {
        fd_ = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd_ < 0) fail("Não foi possível abrir a pasta " + folder + ": " + systemError());
        int rc;
        do {
            rc = ::flock(fd_, LOCK_EX | (wait ? 0 : LOCK_NB));
        } while (rc != 0 && errno == EINTR);
        held_ = rc == 0;
        if (!held_ && wait) {
            const std::string reason = systemError();
            ::close(fd_);
            fail("Não foi possível reservar a pasta " + folder + ": " + reason);
        }
    }
    ~FolderLock() { ::close(fd_); }
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

    bool held() const { return held_; }
    void sync() const { ::fsync(fd_); }

private:
    int fd_ = -1;
    bool held_ = false;
};

// The private folder a creation builds its two files in, beside the final ones (one file
// system, so that moving them is a rename). Removed with whatever is left in it.
class WorkFolder {
public:
    WorkFolder(const fs::path& folder, const std::string& name) {
        std::string pattern = (folder / ("." + name + ".part-XXXXXX")).string();
        if (!::mkdtemp(pattern.data()))
            fail("Não foi possível criar uma pasta de trabalho em " + folder.string() + ": " +
                 systemError());
        path_ = pattern;
        lock_ = std::make_unique<FolderLock>(path_, true);
    }
    ~WorkFolder() {
        lock_.reset();
        std::error_code ignored;
        fs::remove_all(path_, ignored);
    }
    WorkFolder(const WorkFolder&) = delete;
    WorkFolder& operator=(const WorkFolder&) = delete;

    std::string file(const fs::path& name) const { return (fs::path(path_) / name).string(); }

private:
    std::string path_;
    std::unique_ptr<FolderLock> lock_;
};

// Work folders of creations that ended without clearing up (killed): nobody holds their lock.
void removeAbandonedWork(const fs::path& folder, const std::string& name) {
    const std::string prefix = "." + name + ".part-";
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(folder, error)) {
        const std::string entryName = entry.path().filename().string();
        if (!entryName.starts_with(prefix) || !entry.is_directory(error)) continue;
        bool abandoned = false;
        try {
            abandoned = FolderLock(entry.path().string(), false).held();
        } catch (const engine::DatabaseError&) {
            continue;
        }
        if (abandoned) fs::remove_all(entry.path(), error);
    }
}

// Writes the logins to a new file that only its owner can read; never replaces a file.
void writeSettings(const std::string& path, const DemoLogins& logins) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) {
        fail("Não foi possível criar o arquivo de configuração " + path + ": " + systemError());
    }
    const std::string text = "USER NAME=" + logins.user + "\nPASSWORD=" + logins.password +
                             "\nROLE PASSWORD=" + logins.rolePassword + "\n";
    std::size_t written = 0;
    bool ok = ::fchmod(fd, 0600) == 0;
    while (ok && written < text.size()) {
        const ssize_t n = ::write(fd, text.data() + written, text.size() - written);
        if (n < 0 && errno == EINTR) continue;
        ok = n > 0;
        if (ok) written += static_cast<std::size_t>(n);
    }
    ok = ::fsync(fd) == 0 && ok;
    ok = ::close(fd) == 0 && ok;
    if (!ok) fail("Não foi possível gravar o arquivo de configuração " + path + ".");
}

void syncFile(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    const bool ok = fd >= 0 && ::fsync(fd) == 0;
    if (fd >= 0) ::close(fd);
    if (!ok) fail("Não foi possível gravar o banco de dados " + path + ": " + systemError());
}

// Moves `from` to `to` unless `to` exists, in one step. False when `to` exists.
bool moveExclusive(const std::string& from, const std::string& to) {
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0)
        return true;
    if (errno == EEXIST) return false;
    if (errno == EINVAL || errno == ENOSYS) {
        // A file system without the exclusive rename: a hard link is just as exclusive.
        if (::link(from.c_str(), to.c_str()) == 0) {
            ::unlink(from.c_str());
            return true;
        }
        if (errno == EEXIST) return false;
    }
    fail("Não foi possível mover " + from + " para " + to + ": " + systemError());
}

std::string existsMessage(const std::string& path) {
    return "O arquivo " + path + " já existe; o banco de demonstração não o substitui.";
}

// The SQLite page cache a creation needs so that its one transaction is not read back from
// disk: the whole file (about 14 MB per unit of scale), within reason.
long long cacheKibibytes(int scale) {
    const long long wanted = 16 * 1024LL * (scale + 1);
    return std::min(wanted, 1024 * 1024LL);
}

}  // namespace

DemoFiles inspectDemoFiles(const std::string& path) {
    std::error_code error;
    const bool database = fs::exists(path, error);
    const bool settings = fs::exists(suite::settingsPathFor(path), error);
    if (database && settings) return DemoFiles::Complete;
    return database || settings ? DemoFiles::Incomplete : DemoFiles::None;
}

void removeIncompleteDemo(const std::string& path) {
    const fs::path folder = fs::absolute(path).parent_path();
    FolderLock lock(folder.string(), true);
    if (inspectDemoFiles(path) != DemoFiles::Incomplete) return;
    for (const std::string& file :
         {path + "-journal", path + "-wal", path + "-shm", path, suite::settingsPathFor(path)}) {
        std::error_code error;
        fs::remove(file, error);
        if (error) fail("Não foi possível apagar " + file + ": " + error.message());
    }
    lock.sync();
}

void createDemoDatabase(const std::string& path, int scale, std::uint64_t seed,
                        const Progress& progress) {
    if (scale < 1 || scale > 1000) {
        fail("A escala do banco de demonstração deve estar entre 1 e 1000.");
    }
    if (path.empty()) fail("Informe o arquivo do banco de demonstração.");
    const std::string settings = suite::settingsPathFor(path);
    if (settings == path) fail("O banco de demonstração não pode ter a extensão .settings.");
    std::error_code error;
    const fs::path absolute = fs::absolute(path, error);
    const fs::path folder = absolute.parent_path();
    if (error || !fs::is_directory(folder, error)) {
        fail("A pasta " + folder.string() + " não existe.");
    }
    switch (inspectDemoFiles(path)) {
        case DemoFiles::None:
            break;
        case DemoFiles::Complete:
            fail(existsMessage(path));
        case DemoFiles::Incomplete: {
            const bool database = fs::exists(path, error);
            fail("O arquivo " + (database ? path : settings) + " já existe sem o seu par " +
                 (database ? settings : path) +
                 " (uma criação interrompida?); o banco de demonstração não o substitui. "
                 "Apague-o para criar o banco de demonstração.");
        }
    }
    const std::string name = absolute.filename().string();

    std::unique_ptr<WorkFolder> work;
    {
        FolderLock lock(folder.string(), true);
        removeAbandonedWork(folder, name);
        work = std::make_unique<WorkFolder>(folder, name);
    }
    const std::string workDatabase = work->file(name);
    const std::string workSettings = work->file(fs::path(settings).filename());
    {
        engine::sqlite::SqliteConnection connection(workDatabase, true);
        suite::Schema::create(connection, false);
        // A file nobody sees until it is complete: no journal, no waiting for the disk until
        // the end, and a page cache that holds the load.
        connection.execRaw("PRAGMA journal_mode = OFF");
        connection.execRaw("PRAGMA synchronous = OFF");
        connection.execRaw("PRAGMA cache_size = -" + std::to_string(cacheKibibytes(scale)));
        DemoGenerator::Options options;
        options.scale = scale;
        options.seed = seed;
        options.today = std::floor(connection.now());
        if (progress) options.progress = [&progress](double f) { progress(0.9 * f); };
        const DemoLogins logins = DemoGenerator(connection, options).run();
        suite::Schema::createIndexes(connection);
        suite::Schema::useWriteAheadLog(connection.sqliteHandle());
        writeSettings(workSettings, logins);
    }
    syncFile(workDatabase);
    // The database holds password hashes: keep it to its owner as well.
    ::chmod(workDatabase.c_str(), 0600);
    if (progress) progress(1.0);

    FolderLock lock(folder.string(), true);
    if (!moveExclusive(workSettings, settings)) fail(existsMessage(settings));
    if (!moveExclusive(workDatabase, path)) {
        ::unlink(settings.c_str());  // the one just moved there: not without its database
        fail(existsMessage(path));
    }
    lock.sync();
}

DemoFiles ensureDemoDatabase(const std::string& path, int scale, std::uint64_t seed,
                             const std::function<void(DemoFiles)>& starting,
                             const Progress& progress) {
    const DemoFiles found = inspectDemoFiles(path);
    if (found == DemoFiles::Complete) return found;
    if (starting) starting(found);
    if (found == DemoFiles::Incomplete) removeIncompleteDemo(path);
    try {
        createDemoDatabase(path, scale, seed, progress);
    } catch (const engine::DatabaseError&) {
        if (inspectDemoFiles(path) != DemoFiles::Complete) throw;
    }
    return found;
}

}  // namespace demo
