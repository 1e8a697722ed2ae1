#pragma once

#include <string>

namespace forms {

// Writing a file without ever leaving a half-written one under its name: the writer fills a
// temporary file beside the target, and commit() renames it over the target in one step. A
// replacement that is not committed removes its temporary file, so a failed write leaves the
// target as it was (the old file, or none).
class FileReplacement {
public:
    // Creates the temporary file (empty, with the permissions the target will get). Throws
    // std::runtime_error when the target's folder cannot be written.
    explicit FileReplacement(std::string target);
    ~FileReplacement();
    FileReplacement(const FileReplacement&) = delete;
    FileReplacement& operator=(const FileReplacement&) = delete;

    const std::string& target() const { return target_; }
    const std::string& temporaryPath() const { return temporary_; }

    // Puts the temporary file in place of the target. Throws std::runtime_error.
    void commit();

    // "Não foi possível <action> o arquivo "<path>": <reason>", the reason in words for the
    // usual system errors.
    static std::string failureText(const std::string& action, const std::string& path, int error);

private:
    std::string target_;
    std::string temporary_;
    bool committed_ = false;
};

}  // namespace forms
