#include "suite/new_database_files.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "engine/database_error.h"
#include "suite/settings_file.h"

namespace suite {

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

// Writes `text` to a new file that only its owner can read; never replaces a file.
void writeOwnerOnly(const std::string& path, const std::string& text) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) {
        fail("Não foi possível criar o arquivo de configuração " + path + ": " + systemError());
    }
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

}  // namespace

// The private folder a creation builds its two files in, beside the final ones (one file
// system, so that moving them is a rename). Removed with whatever is left in it.
class NewDatabaseFiles::WorkFolder {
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

NewDatabaseFiles::NewDatabaseFiles(std::string path, std::string what)
    : path_(std::move(path)), settings_(settingsPathFor(path_)), what_(std::move(what)) {
    if (path_.empty()) fail("Informe o arquivo do " + what_ + ".");
    if (settings_ == path_) fail("O " + what_ + " não pode ter a extensão .settings.");
    std::error_code error;
    const fs::path absolute = fs::absolute(path_, error);
    const fs::path folder = absolute.parent_path();
    if (error || !fs::is_directory(folder, error)) {
        fail("A pasta " + folder.string() + " não existe.");
    }
    switch (inspect(path_)) {
        case Found::None:
            break;
        case Found::Complete:
            fail("O arquivo " + path_ + " já existe; o " + what_ + " não o substitui.");
        case Found::Incomplete: {
            const bool database = fs::exists(path_, error);
            fail("O arquivo " + (database ? path_ : settings_) + " já existe sem o seu par " +
                 (database ? settings_ : path_) + " (uma criação interrompida?); o " + what_ +
                 " não o substitui. Apague-o para criar o " + what_ + ".");
        }
    }
    const std::string name = absolute.filename().string();
    {
        FolderLock lock(folder.string(), true);
        removeAbandonedWork(folder, name);
        work_ = std::make_unique<WorkFolder>(folder, name);
    }
    workPath_ = work_->file(name);
    workSettings_ = work_->file(fs::path(settings_).filename());
    // The database holds password hashes: the file is its owner's from its first byte, and the
    // journals SQLite writes beside it take the file's permissions.
    const int fd = ::open(workPath_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) fail("Não foi possível criar o " + what_ + " " + workPath_ + ": " + systemError());
    ::close(fd);
}

NewDatabaseFiles::~NewDatabaseFiles() = default;

void NewDatabaseFiles::writeLogins(const Logins& logins) {
    for (const std::string* value : {&logins.user, &logins.password, &logins.rolePassword}) {
        if (value->find_first_of("\r\n") != std::string::npos) {
            fail("Um valor de acesso não pode ter quebra de linha.");
        }
    }
    writeOwnerOnly(workSettings_, "USER NAME=" + logins.user + "\nPASSWORD=" + logins.password +
                                      "\nROLE PASSWORD=" + logins.rolePassword + "\n");
}

void NewDatabaseFiles::commit() {
    if (committed_) return;
    if (!fs::exists(workSettings_)) fail("O " + what_ + " não tem as suas configurações.");
    syncFile(workPath_);
    const std::string exists = " já existe; o " + what_ + " não o substitui.";
    FolderLock lock(fs::absolute(path_).parent_path().string(), true);
    if (!moveExclusive(workSettings_, settings_)) fail("O arquivo " + settings_ + exists);
    if (!moveExclusive(workPath_, path_)) {
        ::unlink(settings_.c_str());  // the one just moved there: not without its database
        fail("O arquivo " + path_ + exists);
    }
    lock.sync();
    committed_ = true;
}

NewDatabaseFiles::Found NewDatabaseFiles::inspect(const std::string& path) {
    std::error_code error;
    const bool database = fs::exists(path, error);
    const bool settings = fs::exists(settingsPathFor(path), error);
    if (database && settings) return Found::Complete;
    return database || settings ? Found::Incomplete : Found::None;
}

void NewDatabaseFiles::removeIncomplete(const std::string& path) {
    FolderLock lock(fs::absolute(path).parent_path().string(), true);
    if (inspect(path) != Found::Incomplete) return;
    for (const std::string& file :
         {path + "-journal", path + "-wal", path + "-shm", path, settingsPathFor(path)}) {
        std::error_code error;
        fs::remove(file, error);
        if (error) fail("Não foi possível apagar " + file + ": " + error.message());
    }
    lock.sync();
}

}  // namespace suite
