#include "engine/private_file.h"

#include <sys/stat.h>

namespace engine {

std::optional<std::string> PrivateFile::refusal(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return std::nullopt;
    if ((st.st_mode & (S_IRWXG | S_IRWXO)) == 0) return std::nullopt;
    return "O arquivo de configurações " + path +
           " guarda senhas e pode ser lido por outros usuários; ele não será usado. Restrinja o "
           "acesso ao seu dono com: chmod 600 " +
           path;
}

}  // namespace engine
