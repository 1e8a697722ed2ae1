/*
 * Implements the temporary-then-rename write. The constructor checks the target and creates a
 * uniquely named empty file in its folder. commit renames that file over the target, and the
 * destructor unlinks the temporary unless commit succeeded. Every failure becomes a
 * std::runtime_error whose Portuguese message failureText builds from errno.
 */
#include "forms/file_replacement.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <random>
#include <stdexcept>

namespace forms {

namespace {

// Common errno values get a Portuguese phrase; any other code falls back to the text strerror
// gives.
std::string reasonText(int error) {
    switch (error) {
        case EACCES:
        case EPERM:
            return "permissão negada";
        case ENOENT:
            return "a pasta não existe";
        case ENOTDIR:
            return "o caminho não é uma pasta";
        case EISDIR:
            return "o caminho é uma pasta";
        case ENOSPC:
            return "não há espaço livre no disco";
        case EROFS:
            return "o disco é somente leitura";
        case ENAMETOOLONG:
            return "o nome é longo demais";
        default:
            return std::strerror(error);
    }
}

// Eight characters drawn from 36 letters and digits. The engine is seeded once and shared by every
// later call.
std::string randomSuffix() {
    static std::mt19937_64 engine{std::random_device{}()};
    static const char digits[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    std::string s;
    for (int i = 0; i < 8; ++i) s += digits[engine() % (sizeof digits - 1)];
    return s;
}

}  // namespace

std::string FileReplacement::failureText(const std::string& action, const std::string& path,
                                         int error) {
    return "Não foi possível " + action + " o arquivo \"" + path + "\": " + reasonText(error);
}

FileReplacement::FileReplacement(std::string target) : target_(std::move(target)) {
    const std::filesystem::path path(target_);
    // An empty path, or one ending in a separator, names no file; it is reported as if the path
    // were a folder.
    if (target_.empty() || !path.has_filename())
        throw std::runtime_error(failureText("gravar", target_, EISDIR));
    struct stat existing {};
    // When stat fails, the target counts as absent, which is not an error at this point.
    const bool exists = ::stat(target_.c_str(), &existing) == 0;
    if (exists && S_ISDIR(existing.st_mode))
        throw std::runtime_error(failureText("gravar", target_, EISDIR));
    const std::filesystem::path folder = path.parent_path();
    // O_EXCL makes the open fail with EEXIST when the name is taken, and the loop then tries a new
    // suffix, 17 times at most (attempts 0 to 16) before giving up.
    for (int attempt = 0;; ++attempt) {
        // Hidden, beside the target: the rename stays within one file system.
        const std::string name = "." + path.filename().string() + "." + randomSuffix() + ".tmp";
        temporary_ = (folder / name).string();
        const int fd = ::open(temporary_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0) {
            // A replaced file keeps its permissions; a new one gets the user's default.
            if (exists) (void)::fchmod(fd, existing.st_mode & 07777);
            ::close(fd);
            return;
        }
        if (errno != EEXIST || attempt == 16) {
            const int error = errno;
            // Cleared so the destructor never unlinks a file this object did not create.
            temporary_.clear();
            throw std::runtime_error(failureText("gravar", target_, error));
        }
    }
}

FileReplacement::~FileReplacement() {
    if (!committed_ && !temporary_.empty()) ::unlink(temporary_.c_str());
}

void FileReplacement::commit() {
    // A second commit does nothing.
    if (committed_) return;
    // On failure the temporary file stays and committed_ stays false, so commit can be tried
    // again; otherwise the destructor removes the file.
    if (::rename(temporary_.c_str(), target_.c_str()) != 0) {
        const int error = errno;
        throw std::runtime_error(failureText("gravar", target_, error));
    }
    committed_ = true;
}

}  // namespace forms
