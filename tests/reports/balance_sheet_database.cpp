/*
 * Builds and tears down the per-case database of the balance-sheet tests. The constructor makes a
 * uniquely named directory, creates the schema and a login with a random password through a plain
 * SQLite connection, then reopens the same file with the "ORACLE" driver as that user, so all
 * later SQL is in the server's dialect. It then sets the NLS parameters, loads the shared
 * reference rows, makes company 1 current and, when asked, attaches the "Data_Base" alias. run
 * splits a script into statements that runOne executes; the destructor drops the alias before
 * closing the handle it borrows.
 */
#include "balance_sheet_database.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>

#include "engine/param_list.h"
#include "engine/sqlite/sqlite_connection.h"
#include "suite/password_hash.h"
#include "suite/schema.h"

namespace {

// What every case shares: two companies the user sees and a third one hidden, the national
// currency (1) and the dollar (2) with two quotes, one customer and supplier, the kinds of
// titles and the advance occurrence of the companies (15).
const char* const kReferenceRows = R"(
insert into tavro_fis.empresa (codigo_empresa, razao_social) values (1, 'ALFA INDUSTRIA LTDA');
insert into tavro_fis.empresa (codigo_empresa, razao_social) values (2, 'BETA COMERCIO LTDA');
insert into tavro_fis.empresa (codigo_empresa, razao_social) values (3, 'GAMA OCULTA S.A.');
insert into tavro.usuario_empresa (login, codigo_empresa) values ('TESTE', 1);
insert into tavro.usuario_empresa (login, codigo_empresa) values ('TESTE', 2);
insert into tavro_fin.indice (codigo_indice, descricao) values (1, 'REAL');
insert into tavro_fin.indice (codigo_indice, descricao) values (2, 'DOLAR');
insert into tavro.config_tavro (id_config, moeda_nacional) values (1, 1);
insert into tavro_fin.cotacao_indice (codigo_indice, data, valor) values (2, to_date('01/03/2024','DD/MM/YYYY'), 4.9);
insert into tavro_fin.cotacao_indice (codigo_indice, data, valor) values (2, to_date('05/03/2024','DD/MM/YYYY'), 5.1);
insert into tavro_fin.cliente (codigo_cliente, razao_social) values (1, 'CLIENTE UM');
insert into tavro_mat.fornecedor (codigo_fornecedor, razao_social) values (1, 'FORNECEDOR UM');
insert into tavro_fin.especie_cobranca (id_especie_cobranca, descricao) values (1, 'CARTEIRA');
insert into tavro_fin.especie_cobranca (id_especie_cobranca, descricao) values (2, 'COBRANCA BANCARIA');
insert into tavro_fin.especie_titulo (sequencial_especie_titulo, descricao) values (1, 'DUPLICATA');
insert into tavro_fin.tipo_baixa (codigo_tipo_baixa, descricao) values (1, 'NORMAL');
insert into tavro_fin.especie_movimento (codigo_especie_movimento, descricao, tipo) values (1, 'CREDITO', 'C');
insert into tavro_fin.historico_bancario (codigo_historico_bancario, descricao) values (1, 'DEPOSITO');
insert into tavro_fin.parametros (codigo_empresa, ocorrencia_adiantamento) values (1, 15);
insert into tavro_fin.parametros (codigo_empresa, ocorrencia_adiantamento) values (2, 15);
insert into tavro_fin.instrucao_cobranca (codigo_instrucao_cobranca, descricao, campo_modificacao, tipo_modificacao) values (10, 'ABATIMENTO', 'A', 'A');
insert into tavro_fin.instrucao_cobranca (codigo_instrucao_cobranca, descricao, campo_modificacao, tipo_modificacao) values (11, 'ESTORNO DE ABATIMENTO', 'A', 'S');
insert into tavro_mat.categoria_nota_entrada (sequencial_categoria_entrada, descricao) values (1, 'COMPRA');
)";

}  // namespace

BalanceSheetDatabase::BalanceSheetDatabase(bool withAlias) {
    // The process id plus a shared atomic counter make each directory name unique across processes
    // and across instances in one process: the second database made in process 4242 gets
    // ctb_balance_sheet_4242_1.
    static std::atomic<int> counter{0};
    dir_ = std::filesystem::path(::testing::TempDir()) /
           ("ctb_balance_sheet_" + std::to_string(getpid()) + "_" + std::to_string(counter++));
    std::filesystem::create_directories(dir_);
    path_ = (dir_ / "suite.db").string();
    // A fresh password per database, used only for the login further down.
    const std::string password = suite::PasswordHash::randomSecret(16);

    auto& session = engine::Session::defaultSession();
    // The first open goes through the "SQLITE" driver to create the file and schema before any
    // login exists.
    auto* scratch = session.open(
        "SQLITE", engine::ParamList::fromText("SERVER NAME=" + path_ + "\nCREATE=TRUE"));
    {
        auto& connection = dynamic_cast<engine::sqlite::SqliteConnection&>(scratch->connection());
        suite::Schema::create(connection);
        // The :l and :h placeholders are bound under the upper-case names "L" and "H".
        connection.run(
            "INSERT INTO tavro.usuario (login, nome, senha_hash, ativo) "
            "VALUES (:l, 'Teste', :h, 1)",
            {{"L", engine::Value::fromText(kUser)},
             {"H", engine::Value::fromText(suite::PasswordHash::make(password, 1000))}});
    }
    // Closed before the same file is reopened through the other driver.
    session.close(scratch);

    // This handle, logged in as kUser, is the one every later statement and the alias use.
    handle_ = session.open(
        "ORACLE", engine::ParamList::fromText("SERVER NAME=" + path_ + "\nUSER NAME=" + kUser +
                                              "\nPASSWORD=" + password));
    runOne("BEGIN TAVRO.SET_NLS_PARAMETERS; END;");
    run(kReferenceRows);
    // Company 1 is current by default; cases that need another call setCurrentCompany themselves.
    setCurrentCompany(engine::Value::fromFloat(1));
    // Without the alias the handle is left for other code to attach, as the module's dbSync does
    // in the entry tests.
    if (!withAlias) return;
    alias_ = std::make_unique<engine::Database>("Data_Base");
    alias_->attachHandle(handle_);
}

BalanceSheetDatabase::~BalanceSheetDatabase() {
    // The alias borrows handle_, so it goes first.
    alias_.reset();
    if (handle_) engine::Session::defaultSession().close(handle_);
    std::error_code ec;
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::filesystem::remove_all(dir_, ec);
}

void BalanceSheetDatabase::runOne(const std::string& sql,
                                  const std::vector<engine::BoundParam>& params) {
    // A null cursor means the statement returned no result set.
    auto cursor = handle_->connection().execute(sql, params);
    if (cursor) {
        // Rows are fetched into one reusable buffer and discarded, so a statement that returns
        // rows is read to its end.
        std::vector<engine::Value> row(cursor->columns().size());
        while (cursor->next(row.data())) {
        }
    }
}

void BalanceSheetDatabase::run(const std::string& script) {
    std::string statement;
    std::size_t start = 0;
    while (start < script.size()) {
        std::size_t end = script.find('\n', start);
        // The last line may lack a trailing newline.
        if (end == std::string::npos) end = script.size();
        const std::string line = script.substr(start, end - start);
        start = end + 1;
        // Blank lines between statements are skipped; blank lines inside a statement are kept.
        if (line.empty() && statement.empty()) continue;
        statement += line + "\n";
        // A statement ends only where a line's last character is ';'; a ';' mid-line or followed
        // by spaces does not end it, and text after the last ending ';' is never run.
        if (!line.empty() && line.back() == ';') {
            // Only the last ';' and the newline after it are cut: "insert ... values (1);\n" is
            // run as "insert ... values (1)".
            statement.erase(statement.find_last_of(';'));
            try {
                runOne(statement);
            } catch (const std::exception& e) {
                // The failing statement is shown, then the exception is rethrown so the case
                // stops.
                ADD_FAILURE() << "fixture row failed: " << e.what() << "\n" << statement;
                throw;
            }
            statement.clear();
        }
    }
}

void BalanceSheetDatabase::setCurrentCompany(const engine::Value& company) {
    // Runs in handle_'s session, so the alias's queries see the same current company.
    runOne("BEGIN TAVRO.PKG_TAVRO.SET_EMPRESA(:empresa); END;", {{"EMPRESA", company}});
}
