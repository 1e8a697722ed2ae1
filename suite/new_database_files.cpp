#include "suite/new_database_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "engine/database_error.h"
#include "suite/settings_file.h"

namespace suite {

namespace {

void removeQuietly(const std::string& path) {
    std::error_code ignored;
    std::filesystem::remove(path, ignored);
}

// Writes `text` to a new file that only its owner can read; never replaces a file.
void writeOwnerOnly(const std::string& path, const std::string& text) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) {
        throw engine::DatabaseError("Não foi possível criar o arquivo de configuração " + path +
                                    ": " + std::strerror(errno));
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
    if (!ok) {
        ::unlink(path.c_str());
        throw engine::DatabaseError("Não foi possível gravar o arquivo de configuração " + path +
                                    ".");
    }
}

}  // namespace

NewDatabaseFiles::NewDatabaseFiles(std::string path, std::string what)
    : path_(std::move(path)), settings_(settingsPathFor(path_)) {
    if (path_.empty()) throw engine::DatabaseError("Informe o arquivo do " + what + ".");
    if (settings_ == path_) {
        throw engine::DatabaseError("O " + what + " não pode ter a extensão .settings.");
    }
    std::error_code error;
    const auto folder = std::filesystem::absolute(path_, error).parent_path();
    if (error || !std::filesystem::is_directory(folder, error)) {
        throw engine::DatabaseError("A pasta " + folder.string() + " não existe.");
    }
    for (const std::string* file : {&path_, &settings_}) {
        if (std::filesystem::exists(*file, error) || error) {
            throw engine::DatabaseError("O arquivo " + *file + " já existe; o " + what +
                                        " não o substitui.");
        }
    }
}

NewDatabaseFiles::~NewDatabaseFiles() {
    if (committed_) return;
    removeQuietly(path_);
    removeQuietly(path_ + "-journal");
    if (settingsWritten_) removeQuietly(settings_);
}

void NewDatabaseFiles::writeLogins(const Logins& logins) {
    for (const std::string* value : {&logins.user, &logins.password, &logins.rolePassword}) {
        if (value->find_first_of("\r\n") != std::string::npos) {
            throw engine::DatabaseError("Um valor de acesso não pode ter quebra de linha.");
        }
    }
    writeOwnerOnly(settings_, "USER NAME=" + logins.user + "\nPASSWORD=" + logins.password +
                                  "\nROLE PASSWORD=" + logins.rolePassword + "\n");
    settingsWritten_ = true;
}

void NewDatabaseFiles::commit() {
    ::chmod(path_.c_str(), 0600);
    committed_ = true;
}

}  // namespace suite
