#include "suite/error_message_translator.h"

#include <gtest/gtest.h>

#include <map>

namespace {

std::optional<std::string> lookup(const std::string& key) {
    static const std::map<std::string, std::string> messages = {
        {"ORA-00001", "Registro já cadastrado."},
        {"ORA-01400", "Campo obrigatório não informado."},
        {"ORA-02291", "Registro relacionado não encontrado."},
        {"ORA-02292", "Existem registros dependentes."},
        {"FK_TITULO_RECEBER_CLIENTE", "Cliente não cadastrado."},
    };
    auto it = messages.find(key);
    if (it == messages.end()) return std::nullopt;
    return it->second;
}

TEST(ErrorMessageTranslator, StripsCodesAndStackAndMapsKnownOnes) {
    struct Case {
        const char* raw;
        std::optional<std::string> expected;
    };
    const Case cases[] = {
        // The suite's own errors are already written for the user.
        {"ORA-20100: CTB_ONLINE - Falhou.\nORA-06512: at \"TAVRO_FIS.PKG\", line 3",
         "CTB_ONLINE - Falhou."},
        {"ORA-20001: ORA-20001: Saldo insuficiente.", "Saldo insuficiente."},
        // Constraint names first, then the code.
        {"ORA-02291: integrity constraint (TAVRO_FIN.FK_TITULO_RECEBER_CLIENTE) violated - "
         "parent key not found",
         "Cliente não cadastrado."},
        {"ORA-02292: integrity constraint (\"TAVRO_FIN\".\"FK_X\") violated - child record found",
         "Existem registros dependentes."},
        {"ORA-01400: cannot insert NULL into (\"TAVRO_FIN\".\"TITULO_RECEBER\".\"VALOR\")",
         "Campo obrigatório não informado. (VALOR)"},
        // SQLite's own texts.
        {"NOT NULL constraint failed: tavro_fin.titulo_receber.valor",
         "Campo obrigatório não informado. (VALOR)"},
        {"FOREIGN KEY constraint failed", "Registro relacionado não encontrado."},
        // Unknown codes: the text without the code, every line kept readable.
        {"ORA-12345: algo deu errado\nORA-06512: at line 1\nORA-00604: outro erro",
         "algo deu errado\noutro erro"},
        {"no such table: tavro_fin.x", "no such table: tavro_fin.x"},
        {"  \n ", std::nullopt},
        {"", std::nullopt},
        {"ORA-06512: at line 1", std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(suite::ErrorMessageTranslator::translate(c.raw, lookup), c.expected) << c.raw;
    }
}

}  // namespace
