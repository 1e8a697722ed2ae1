/*
 * Builds one demo database at scale 1 with a fixed seed and day, then checks it from several
 * sides. It checks row counts and the date span, the demo login and its companies, and the company
 * logos. It checks that each listed kind of operation and each movement of the reference month
 * occurs, and that settled titles have nothing open on their settlement day. It also checks that a
 * second run with the same options gives the same totals. A separate case drives
 * createDemoDatabase end to end, including its settings file and its refusals, and the last case
 * runs the module's statements over the demo with one shared parameter list.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "engine/param_list.h"
#include "engine/sqlite/sqlite_driver.h"
#include "demo/demo_database.h"
#include "suite/settings_file.h"
#include "demo/demo_generator.h"
#include "suite_fixture.h"
#include "tests/dialect/module_statements.h"

using namespace suite_test;
using engine::Value;

namespace {

// One demo database for the whole suite of cases: building it is the slow part.
class DemoTest : public ::testing::Test {
protected:
    // Heap objects behind static pointers, so the database is built once before the first case and
    // lives until the last; the fixed seed and day make every count below repeatable, and
    // SameSeedSameData repeats exactly these options.
    static void SetUpTestSuite() {
        dir_ = new ScratchDir;
        db_ = new SuiteDb(dir_->file("demo.db"));
        demo::DemoGenerator::Options options;
        options.scale = 1;
        options.seed = 7;
        options.today = day(2025, 6, 18);
        // run() returns the generated demo login, kept for the login case and the module-statement
        // case.
        logins_ = demo::DemoGenerator(db_->connection(), options).run();
    }
    // The database is deleted before the scratch directory, which holds its file.
    static void TearDownTestSuite() {
        delete db_;
        delete dir_;
    }
    // Counts rows of a table whose schema and name form one quoted identifier; `where` is pasted
    // in as it stands, so it must be a whole SQL condition, and the default 1 = 1 counts every
    // row. The count comes back as a double, which the exact comparisons below accept for whole
    // numbers.
    static double count(const std::string& table, const std::string& where = "1 = 1") {
        return db_->scalar("SELECT count(*) FROM \"" + table + "\" WHERE " + where);
    }

    static ScratchDir* dir_;
    static SuiteDb* db_;
    static demo::DemoLogins logins_;
};
// Static members defined out of class; the pointers stay null outside the suite's setup and
// teardown.
ScratchDir* DemoTest::dir_ = nullptr;
SuiteDb* DemoTest::db_ = nullptr;
demo::DemoLogins DemoTest::logins_;

TEST_F(DemoTest, HasTheSizeOfScaleOne) {
    EXPECT_EQ(count("tavro_fis.empresa"), 3);
    EXPECT_EQ(count("tavro_mat.material"), 1000);
    // NEAR leaves a margin for the random share: 20000 with 5000 accepts anything from 15000 to
    // 25000 rows.
    EXPECT_NEAR(count("tavro_fin.titulo_receber"), 20000, 5000);
    EXPECT_NEAR(count("tavro_fin.titulo_pagar"), 10000, 3000);
    EXPECT_EQ(db_->scalar("SELECT count(*) FROM pragma_foreign_key_check"), 0);
    // Two years of operations up to the chosen day.
    EXPECT_EQ(db_->scalar("SELECT max(data_emissao) FROM \"tavro_fin.titulo_receber\""),
              day(2025, 6, 18));
    // Only an upper bound on the earliest date: the first emission may fall on or before that day,
    // about two years before the chosen day.
    EXPECT_LE(db_->scalar("SELECT min(data_emissao) FROM \"tavro_fin.titulo_receber\""),
              day(2023, 7, 3));
}

TEST_F(DemoTest, LoginsAndCompaniesTheUserMaySee) {
    // rfind at position 0 is a prefix test: the user name must start with DEMO_.
    EXPECT_EQ(logins_.user.rfind("DEMO_", 0), 0u);
    EXPECT_GE(logins_.password.size(), 16u);
    EXPECT_GE(logins_.rolePassword.size(), 16u);
    // The demo user is linked to exactly two companies, and no user at all is linked to company 3.
    EXPECT_EQ(count("tavro.usuario_empresa", "login = '" + logins_.user + "'"), 2);
    EXPECT_EQ(count("tavro.usuario_empresa", "codigo_empresa = 3"), 0);
    // No stored hash may contain the clear password as a substring.
    EXPECT_EQ(count("tavro.usuario", "senha_hash LIKE '%" + logins_.password + "%'"), 0);
}

TEST_F(DemoTest, LogosOfTheThreeCompanies) {
    // First: the 8-byte header (1, 0x0100, size) before the bitmap; second: a plain bitmap.
    EXPECT_EQ(db_->scalar("SELECT hex(substr(logotipo, 1, 4)) = '01000001' AND "
                          "substr(logotipo, 9, 2) = CAST('BM' AS BLOB) FROM \"tavro_fis.empresa\" "
                          "WHERE codigo_empresa = 1"),
              1);
    // Reads bytes 5 and 6 of the blob as a little-endian size from its hex digits, only when bytes
    // 7 and 8 are zero, and compares it with the length after the 8-byte header; e.g. hex digits
    // B80B at positions 9 to 12 give 11 * 256 + (11 * 16 + 8) = 3000.
    EXPECT_EQ(db_->scalar("SELECT length(logotipo) - 8 FROM \"tavro_fis.empresa\" WHERE "
                          "codigo_empresa = 1"),
              db_->scalar("SELECT ((instr('0123456789ABCDEF', substr(hex(logotipo), 11, 1)) - 1) * "
                          "16 + instr('0123456789ABCDEF', substr(hex(logotipo), 12, 1)) - 1) * 256 "
                          "+ (instr('0123456789ABCDEF', substr(hex(logotipo), 9, 1)) - 1) * 16 + "
                          "instr('0123456789ABCDEF', substr(hex(logotipo), 10, 1)) - 1 FROM "
                          "\"tavro_fis.empresa\" WHERE codigo_empresa = 1 AND "
                          "substr(hex(logotipo), 13, 4) = '0000'"));
    // Company 2's logo starts with the bitmap itself, with no header before it.
    EXPECT_EQ(db_->scalar("SELECT substr(logotipo, 1, 2) = CAST('BM' AS BLOB) FROM "
                          "\"tavro_fis.empresa\" WHERE codigo_empresa = 2"),
              1);
    // Company 3 has no logo at all.
    EXPECT_EQ(count("tavro_fis.empresa", "codigo_empresa = 3 AND logotipo IS NULL"), 1);
}

TEST_F(DemoTest, EveryKindOfOperationIsThere) {
    struct Case {
        const char* table;
        const char* where;
    };
    // Each case names a table and a condition that must match at least one row, so each listed
    // origin, status and kind shows up at scale 1.
    const Case cases[] = {
        {"tavro_fin.titulo_receber",
         "origem = 'F' AND sequencial_titulo_receber NOT IN "
         "(SELECT sequencial_titulo_receber FROM "
         "\"tavro_fin.relacionamento_titulo_receber\")"},
        {"tavro_fin.titulo_receber", "origem = 'O'"},
        {"tavro_fin.titulo_receber", "origem = 'D'"},
        {"tavro_fin.titulo_receber",
         "origem = 'T' AND id_contrato IN (SELECT id_contrato FROM "
         "\"tavro_fin.contrato\" WHERE id_tipo_contrato = 1)"},
        {"tavro_fin.titulo_receber", "codigo_indice = 2"},
        {"tavro_fin.titulo_pagar", "origem = 'M'"},
        {"tavro_fin.titulo_pagar", "origem = 'D'"},
        {"tavro_fin.titulo_pagar", "origem = 'O'"},
        {"tavro_fin.titulo_pagar", "origem = 'T'"},
        {"tavro_fin.titulo_pagar", "origem = 'A' AND situacao_aprovacao = 'R'"},
        {"tavro_fin.titulo_pagar", "origem = 'A' AND sequencial_nota_entrada IS NOT NULL"},
        {"tavro_fin.custo_titulo_pagar", "codigo_empenho = 57"},
        {"tavro_fin.custo_titulo_pagar", "codigo_empenho IN (49, 362)"},
        {"tavro_fin.custo_titulo_pagar", "codigo_empenho = 399"},
        {"tavro_fin.custo_titulo_pagar", "codigo_objeto_custo IS NOT NULL"},
        {"tavro_fin.recebimento_titulo", "desconto1 > 0"},
        {"tavro_fin.recebimento_titulo", "acrescimo1 > 0"},
        {"tavro_fin.pagamento_titulo", "desconto1 > 0"},
        {"tavro_fin.pagamento_titulo", "acrescimo1 > 0"},
        {"tavro_fin.recebimento_fatura", "1 = 1"},
        {"tavro_fin.instrucao_titulo", "codigo_instrucao_cobranca = 10"},
        {"tavro_fin.instrucao_titulo", "codigo_instrucao_cobranca = 36"},
        {"tavro_fin.instrucao_titulo", "codigo_instrucao_cobranca = 11"},
        {"tavro_fin.instrucao_titulo", "id_boletim_ocorrencia_dev IS NOT NULL"},
        {"tavro_fin.movimento_bancario", "sequencial_conta_corrente = 66"},
        {"tavro_fin.credito_indefinido", "tipo = 'A'"},
        {"tavro_fin.credito_indefinido", "tipo = 'I'"},
        {"tavro_fin.credito_indefinido", "tipo = 'V' AND data_devolucao IS NOT NULL"},
        {"tavro_fin.credito_indefinido", "usuario_estorno IS NOT NULL"},
        {"tavro_fin.credito_identificado", "1 = 1"},
        {"tavro_fin.credito_identificado_devolucao", "1 = 1"},
        {"tavro_fin.movimento_cheque_pre", "1 = 1"},
        {"tavro_fin.adiantamento_resarcimento", "1 = 1"},
        {"tavro_ven.adiantamento_viagem", "1 = 1"},
        {"tavro_fin.pagamento_tit_com_adiantamento", "1 = 1"},
        {"tavro_fin.historico_ocorrencia", "complemento LIKE '%.%'"},
        {"tavro_mat.vencimentos_nota", "1 = 1"},
        {"tavro_ven.boletim_ocorrencia_dev", "1 = 1"},
        {"tavro_fin.pagamento_fatura", "1 = 1"},
        {"tavro_mat.nota_devolucao", "1 = 1"},
        {"tavro_mat.nota_saida", "situacao = 'C'"},
        {"tavro_mat.estoque", "codigo_almoxarifado IN (4, 8)"},
        {"tavro_mat.estoque", "codigo_almoxarifado NOT IN (4, 8)"},
        {"tavro_mat.material", "aplicacao_direta = 1"},
        {"tavro_mat.item_entrada", "unidade_entrada = 'CX'"},
        {"tavro_mat.item_entrada", "desconto_nota < 0"},
        {"tavro_fin.cotacao_indice", "codigo_indice = 2"},
        {"tavro_fin.saldo_conta", "1 = 1"},
    };
    // On failure the message names both the table and the condition.
    for (const auto& c : cases) EXPECT_GT(count(c.table, c.where), 0) << c.table << ": " << c.where;
}

TEST_F(DemoTest, TheReferenceMonthHasEveryMovementOfTheIncomeStatement) {
    // Appended to a column name, this gives a condition such as data BETWEEN first of June AND the
    // 18th, with both days as dayText renders them, covering the month up to the generator's
    // chosen day.
    const std::string month = " BETWEEN " + dayText(2025, 6, 1) + " AND " + dayText(2025, 6, 18);
    struct Case {
        const char* table;
        std::string where;
    };
    const Case cases[] = {
        {"tavro_fin.titulo_receber",
         "origem = 'F' AND codigo_empresa = 1 AND data_emissao" + month},
        {"tavro_mat.nota_entrada",
         "situacao = 'F' AND codigo_empresa = 1 AND data_entrada" + month},
        {"tavro_fin.recebimento_titulo", "data" + month},
        {"tavro_fin.pagamento_titulo", "data" + month},
        {"tavro_fin.titulo_receber",
         "origem IN ('O', 'D') AND codigo_empresa = 1 AND "
         "data_emissao" +
             month},
        {"tavro_fin.movimento_bancario", "origem = 'M' AND data" + month},
        {"tavro_fin.instrucao_titulo", "data" + month},
    };
    // Every movement the income statement reads must have at least one row inside that range.
    for (const auto& c : cases) EXPECT_GT(count(c.table, c.where), 0) << c.table << ": " << c.where;
}

TEST_F(DemoTest, SettledTitlesAreOpenForNothingOnTheirSettlementDay) {
    auto& ctx = db_->connection();
    sqlite3_stmt* stmt = nullptr;
    // Keys and settlement days are all read and the statement finalized before any routine runs,
    // so the routine's own queries never run while this read is still open on the same connection.
    sqlite3_prepare_v2(ctx.sqliteHandle(),
                       "SELECT sequencial_titulo_receber, data_baixa FROM "
                       "\"tavro_fin.titulo_receber\" WHERE data_baixa IS NOT NULL",
                       -1, &stmt, nullptr);
    int checked = 0, wrong = 0;
    std::vector<std::pair<double, double>> rows;
    while (sqlite3_step(stmt) == SQLITE_ROW) {
        rows.emplace_back(sqlite3_column_double(stmt, 0), sqlite3_column_double(stmt, 1));
    }
    sqlite3_finalize(stmt);
    // Each title is asked for its open amount as of its own settlement day; anything other than
    // exactly zero counts as wrong.
    for (const auto& [title, settled] : rows) {
        const auto open = call(ctx, "TAVRO_FIN.PKG_TITULO_RECEBER.VALOR_ABERTO",
                               {num(title), Value::fromDateTime(settled)});
        ++checked;
        if (open.asFloat() != 0.0) ++wrong;
    }
    // More than 10000 settled receivables must exist, so the zero below cannot pass on an empty
    // set.
    EXPECT_GT(checked, 10000);
    EXPECT_EQ(wrong, 0);
    rows.clear();
    sqlite3_prepare_v2(ctx.sqliteHandle(),
                       "SELECT sequencial_titulo_pagar, data_baixa FROM "
                       "\"tavro_fin.titulo_pagar\" WHERE data_baixa IS NOT NULL",
                       -1, &stmt, nullptr);
    while (sqlite3_step(stmt) == SQLITE_ROW) {
        rows.emplace_back(sqlite3_column_double(stmt, 0), sqlite3_column_double(stmt, 1));
    }
    sqlite3_finalize(stmt);
    // checked is not reused for payables; their count is taken from rows.size() instead.
    wrong = 0;
    for (const auto& [title, settled] : rows) {
        const auto open = call(ctx, "TAVRO_FIN.PKG_TITULO_PAGAR.VALOR_ABERTO",
                               {num(title), Value::fromDateTime(settled)});
        if (open.asFloat() != 0.0) ++wrong;
    }
    EXPECT_GT(rows.size(), 5000u);
    EXPECT_EQ(wrong, 0);
}

TEST_F(DemoTest, OnlineAccountingFindsTheDemosUnaccountedMovements) {
    auto& ctx = db_->connection();
    // The run must fail, and its message must mention CTB_ONLINE; errorOf turns the exception into
    // its text, so nothing escapes the case.
    const auto message = errorOf([&] {
        call(ctx, "TAVRO_FIS.PKG_CONTABILIZACAO_ONLINE.CONTABILIZA_MOVIMENTOS",
             {num(1), date(2023, 7, 1), date(2025, 6, 18)});
    });
    EXPECT_NE(message.find("CTB_ONLINE"), std::string::npos) << message;
    // Called with no arguments after the failed run, on the database that the later cases still
    // share.
    call(ctx, "TAVRO_FIS.PKG_INCONSISTENCIA_CONTABIL.ZERA_INCONSISTENCIA", {});
}

TEST_F(DemoTest, SameSeedSameData) {
    // A second database in the same scratch directory, built with the options SetUpTestSuite used.
    SuiteDb again(dir_->file("again.db"));
    demo::DemoGenerator::Options options;
    options.scale = 1;
    options.seed = 7;
    options.today = day(2025, 6, 18);
    demo::DemoGenerator(again.connection(), options).run();
    // Each check folds the row count and a column's total into one number; total() gives 0.0
    // rather than null on an empty table, so two empty tables compare equal too.
    const char* checks[] = {
        "SELECT count(*) + total(valor) FROM \"tavro_fin.titulo_receber\"",
        "SELECT count(*) + total(valor) FROM \"tavro_fin.titulo_pagar\"",
        "SELECT count(*) + total(valor) FROM \"tavro_fin.movimento_bancario\"",
        "SELECT count(*) + total(quantidade) FROM \"tavro_mat.movimento_estoque\"",
        "SELECT count(*) + total(length(razao_social)) FROM \"tavro_fin.cliente\"",
    };
    // Compared exactly: the same seed and day must yield the same values, not merely close ones.
    for (const char* sql : checks) EXPECT_EQ(again.scalar(sql), db_->scalar(sql)) << sql;
}

TEST(CreateDemoDatabase, WritesTheDatabaseAndItsSettingsAndRefusesToOverwrite) {
    ScratchDir dir;
    const auto path = dir.file("demo.db");
    // Writes demo.db at scale 1 together with its settings; a 0 in the second argument is rejected
    // further down.
    demo::createDemoDatabase(path, 1, 3);
    const auto settingsPath = suite::settingsPathFor(path);
    // The settings file takes the database's name with .settings in place of .db.
    EXPECT_EQ(settingsPath, dir.file("demo.settings"));
    // For a database never created, readSettingsFor gives an empty result.
    EXPECT_FALSE(suite::readSettingsFor(dir.file("absent.db")));
    struct stat info {};
    ASSERT_EQ(::stat(settingsPath.c_str(), &info), 0);
    // Only the owner may read or write the settings file, which holds the passwords.
    EXPECT_EQ(info.st_mode & 0777, 0600);
    const auto settings = suite::readSettingsFor(path);
    ASSERT_TRUE(settings);
    const auto user = settings->value("USER NAME");
    const auto password = settings->value("PASSWORD");
    const auto rolePassword = settings->value("ROLE PASSWORD");
    ASSERT_TRUE(user && password && rolePassword);

    // The settings log in; the role takes its password.
    engine::sqlite::SqliteDriver driver;
    engine::ParamList params;
    params.add("SERVER NAME", path);
    params.add("USER NAME", *user);
    params.add("PASSWORD", *password);
    auto connection = driver.connect(params);
    // connect() returns the base connection; the cast reaches SqliteConnection for userName() and
    // the routine call.
    auto& ctx = dynamic_cast<engine::sqlite::SqliteConnection&>(*connection);
    EXPECT_EQ(ctx.userName(), *user);
    EXPECT_EQ(errorOf([&] {
                  call(ctx, "SYS.SET_ROLE", {text("TAVRO_USER"), text(*rolePassword)});
              }),
              "(no error)");
    // The role password given as the login password must be refused with exactly this message.
    engine::ParamList wrong;
    wrong.add("SERVER NAME", path);
    wrong.add("USER NAME", *user);
    wrong.add("PASSWORD", *rolePassword);
    EXPECT_EQ(errorOf([&] { driver.connect(wrong); }),
              "ORA-01017: invalid username/password; logon denied");

    // An existing database, or an existing settings file, is never replaced.
    const auto sizeBefore = std::filesystem::file_size(path);
    EXPECT_NE(errorOf([&] { demo::createDemoDatabase(path, 1, 3); }).find("já existe"),
              std::string::npos);
    EXPECT_EQ(std::filesystem::file_size(path), sizeBefore);
    // A settings file alone, with no database beside it, also blocks creation, and no database
    // appears.
    const auto other = dir.file("other.db");
    { std::ofstream(suite::settingsPathFor(other)) << "X=1\n"; }
    EXPECT_NE(errorOf([&] { demo::createDemoDatabase(other, 1, 3); }).find("já existe"),
              std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(other));
    // Scale 0 must fail with some message, whose text is not checked.
    EXPECT_NE(errorOf([&] { demo::createDemoDatabase(dir.file("z.db"), 0, 3); }), "(no error)");
    EXPECT_NE(
        errorOf([&] { demo::createDemoDatabase(dir.file("none/z.db"), 1, 3); }).find("não existe"),
        std::string::npos);
    // Neither failed call may leave z.db behind.
    EXPECT_FALSE(std::filesystem::exists(dir.file("z.db")));
}

}  // namespace

namespace {

// The module's own statements (as the dialect's tests keep them) over the demo: every line of
// both statements has something to show.

std::vector<engine::BoundParam> reportParams(std::int64_t breakdown) {
    // One list serves every statement, each binding what it needs by name; breakdown goes to
    // LISTAR_OBJETO_CUSTO as an integer, the amounts are fixed inputs, and WORDSEARCH and VALOR
    // are LIKE patterns.
    return {{"DATA_BASE", date(2025, 6, 18)},
            {"CODIGO_EMPRESA", num(1)},
            {"EMPRESA", num(1)},
            {"1", text("ORA-00001: unique constraint (TAVRO_FIS.PK_EMPRESA) violated")},
            {"LISTAR_OBJETO_CUSTO", Value::fromInteger(breakdown)},
            {"RECEITAS_VENDAS", num(100)},
            {"ESTOQUE_INICIAL", num(10)},
            {"COMPRAS", num(20)},
            {"ESTOQUE_FINAL", num(5)},
            {"VALOR_VENDA", num(100)},
            {"LUCRO_BRUTO", num(60.5)},
            {"TOTAL_DESPESAS", num(-10.25)},
            {"WORDSEARCH", text("%A%")},
            {"VALOR", text("%a%")},
            {"CODIGO", text("2")}};
}

TEST_F(DemoTest, TheModulesStatementsRunAndEveryLineHasSomething) {
    auto& connection = db_->connection();
    // Sets the connection's current user to the demo login before any statement runs; it stays set
    // for the later cases on the shared database.
    connection.state().user = logins_.user;
    const auto params = reportParams(1);
    // Each statement must run without error; on failure its name is printed.
    for (const auto& s : dialect_test::moduleStatements()) {
        EXPECT_EQ(errorOf([&] { connection.query(s.sql, params); }), "(no error)") << s.name;
    }

    // Balance sheet: the seventeen lines, each with an amount.
    const auto balance = connection.query(dialect_test::balanceSheet(), params);
    // A line matches a row whose column 2 is the group, whose column 5 is the subgroup (any when
    // 0), and whose column 9 amount is neither null nor zero; e.g. {104, 1} needs a row with 104
    // and 1 there and a non-zero amount.
    struct Line {
        int group;
        int subgroup;  // 0: any
        const char* name;
    };
    const Line lines[] = {
        {101, 0, "BANCOS"},
        {102, 0, "CLIENTES"},
        {103, 0, "ESTOQUES"},
        {104, 1, "ADIANTAMENTOS"},
        {105, 9999, "DEVOLUCOES DE COMPRAS"},
        {105, 9998, "RECEBIMENTOS A REGULARIZAR"},
        {180, 0, "EMPRESTIMOS A RECEBER"},
        {199, 9997, "RENEGOCIACOES"},
        {199, 35, "DIVERSOS"},
        {201, 57, "FORNECEDORES"},
        {202, 1, "ADIANTAMENTO CLIENTES"},
        {202, 2, "CREDITOS NAO IDENTIFICADOS"},
        {203, 1, "DEVOLUCOES DE VENDAS"},
        {280, 0, "EMPRESTIMOS A PAGAR"},
        {299, 70, "DIVERSOS (payables)"},
        {299, 9996, "RENEGOCIACOES (payables)"},
        {900, 999, "RESULTADO DO PERIODO"},
    };
    for (const auto& line : lines) {
        bool found = false;
        for (const auto& row : balance) {
            if (row[2].asFloat() == line.group &&
                (line.subgroup == 0 || row[5].asFloat() == line.subgroup) && !row[9].isNull() &&
                row[9].asFloat() != 0) {
                found = true;
            }
        }
        EXPECT_TRUE(found) << line.name;
    }

    // Income statement: movement by family and group, the statement's columns, the expenses.
    const auto movement = connection.query(dialect_test::incomeStatementMovement(), params);
    ASSERT_FALSE(movement.empty());
    // Columns 11, 8, 5 and 14 are summed over all rows, and each sum must come out positive.
    double sales = 0, purchases = 0, opening = 0, closing = 0;
    for (const auto& row : movement) {
        sales += row[11].asFloat();
        purchases += row[8].asFloat();
        opening += row[5].asFloat();
        closing += row[14].asFloat();
    }
    EXPECT_GT(sales, 0);
    EXPECT_GT(purchases, 0);
    EXPECT_GT(opening, 0);
    EXPECT_GT(closing, 0);
    const auto gross = connection.query(dialect_test::incomeStatementGrossProfit(), params);
    ASSERT_EQ(gross.size(), 1u);
    const char* columns[] = {
        "RECEITAS_VENDAS",   "DEVOLUCAO_VENDAS",      "RECEITA_LIQUIDA",   "ESTOQUE_INICIAL",
        "COMPRAS",           "DEVOLUCAO_COMPRAS",     "ESTOQUE_FINAL",     "CMV",
        "LUCRO_BRUTO",       "DESCONTOS_CONCEDIDOS",  "JUROS_COBRADOS",    "ABATIMENTO_CONCEDIDO",
        "ABATIMENTO_ACORDO", "BAIXA_CANCELAMENTO",    "DESCONTOS_OBTIDOS", "JUROS_PAGOS",
        "RECEITAS_DIVERSAS", "LUCRO_BRUTO_ATUALIZADO"};
    // Bounded by both the row and the name list, so a row shorter or longer than the names never
    // overruns; each column checked must be non-null.
    for (std::size_t i = 0; i < gross[0].size() && i < std::size(columns); ++i) {
        EXPECT_FALSE(gross[0][i].isNull()) << columns[i];
    }
    const auto expenses = connection.query(dialect_test::incomeStatementExpenses(), params);
    ASSERT_FALSE(expenses.empty());
    bool withObject = false, withoutObject = false;
    // Rows with a null column 2 and rows with a value there must both occur.
    for (const auto& row : expenses) {
        (row[2].isNull() ? withoutObject : withObject) = true;
    }
    EXPECT_TRUE(withObject && withoutObject);
}

}  // namespace
