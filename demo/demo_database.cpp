#include "demo/demo_database.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <filesystem>

#include "demo/demo_generator.h"
#include "engine/database_error.h"
#include "engine/sqlite/sqlite_connection.h"
#include "suite/schema.h"
#include "suite/settings_file.h"

namespace demo {

namespace {

// Writes the logins to a new file that only its owner can read; never replaces a file.
void writeSettings(const std::string& path, const DemoLogins& logins) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) {
        throw engine::DatabaseError("Não foi possível criar o arquivo de configuração " + path +
                                    ": " + std::strerror(errno));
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
    if (!ok) {
        ::unlink(path.c_str());
        throw engine::DatabaseError("Não foi possível gravar o arquivo de configuração " + path +
                                    ".");
    }
}

void removeQuietly(const std::string& path) {
    std::error_code ignored;
    std::filesystem::remove(path, ignored);
}

}  // namespace

void createDemoDatabase(const std::string& path, int scale, std::uint64_t seed) {
    if (scale < 1 || scale > 1000) {
        throw engine::DatabaseError("A escala do banco de demonstração deve estar entre 1 e 1000.");
    }
    if (path.empty()) throw engine::DatabaseError("Informe o arquivo do banco de demonstração.");
    const std::string settings = suite::settingsPathFor(path);
    if (settings == path) {
        throw engine::DatabaseError("O banco de demonstração não pode ter a extensão .settings.");
    }
    std::error_code error;
    const auto folder = std::filesystem::absolute(path, error).parent_path();
    if (error || !std::filesystem::is_directory(folder, error)) {
        throw engine::DatabaseError("A pasta " + folder.string() + " não existe.");
    }
    if (std::filesystem::exists(path, error) || error) {
        throw engine::DatabaseError("O arquivo " + path +
                                    " já existe; o banco de demonstração não o substitui.");
    }
    if (std::filesystem::exists(settings, error) || error) {
        throw engine::DatabaseError("O arquivo " + settings +
                                    " já existe; o banco de demonstração não o substitui.");
    }
    // The database holds password hashes: the file is its owner's from its first byte, and the
    // journal SQLite writes beside it takes the file's permissions.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0)
        throw engine::DatabaseError("Não foi possível criar o banco de demonstração " + path +
                                    ": " + std::strerror(errno));
    ::close(fd);
    bool settingsWritten = false;
    try {
        {
            engine::sqlite::SqliteConnection connection(path, true);
            suite::Schema::create(connection);
            DemoGenerator::Options options;
            options.scale = scale;
            options.seed = seed;
            options.today = std::floor(connection.now());
            const DemoLogins logins = DemoGenerator(connection, options).run();
            writeSettings(settings, logins);
            settingsWritten = true;
        }
    } catch (...) {
        removeQuietly(path);
        removeQuietly(path + "-journal");
        if (settingsWritten) removeQuietly(settings);
        throw;
    }
}

}  // namespace demo
