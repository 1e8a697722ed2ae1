// Every statement the module sends parses, translates and runs on the suite's tables.

#include "tests/dialect/module_statements.h"

#include <gtest/gtest.h>

#include "suite/password_hash.h"
#include "tests/dialect/dialect_harness.h"

using namespace dialect_test;

namespace {

class ModuleDb : public ::testing::Test {
protected:
    // gtest calls SetUp before each test, so every test starts on a new Db built from the suite's
    // tables and sees none of the rows or tables another test created.
    void SetUp() override { db = std::make_unique<Db>(Db::Suite{}); }
    // One bound value per bind name listed here, passed as a whole set to each module statement in
    // EveryStatementTranslatesAndRuns; the other tests bind only the names their statement needs.
    std::vector<engine::BoundParam> allParams() {
        return {param("DATA_BASE", day(45366)),
                param("CODIGO_EMPRESA", num(1)),
                param("EMPRESA", num(1)),
                param("1", txt("ORA-00001: erro")),
                param("LISTAR_OBJETO_CUSTO", engine::Value::fromInteger(1)),
                param("RECEITAS_VENDAS", num(100)),
                param("ESTOQUE_INICIAL", num(10)),
                param("COMPRAS", num(20)),
                param("ESTOQUE_FINAL", num(5)),
                param("VALOR_VENDA", num(100)),
                param("LUCRO_BRUTO", num(60.5)),
                param("TOTAL_DESPESAS", num(-10.25)),
                param("WORDSEARCH", txt("%A%")),
                param("VALOR", txt("%a%")),
                param("CODIGO", txt("2"))};
    }
    // A suite user, and the session logged in as that user.
    void loginAs(const std::string& login) {
        // The password hash column gets a fixed literal because only the login row matters here;
        // SetRoleCallsTheServerAndNeverShowsThePassword stores its real hash in tavro.papel
        // instead.
        db->run("insert into tavro.usuario (login, senha_hash) values (:l, 'x')",
                {param("L", txt(login))});
        // Setting the session's user directly makes statements that filter on the current user
        // match the login just inserted.
        db->connection().state().user = login;
    }
    std::unique_ptr<Db> db;
};

// Each statement is run once with the full bind set; a DatabaseError is turned into a non-fatal
// failure, so one bad statement does not stop the loop and the rest are still checked.
TEST_F(ModuleDb, EveryStatementTranslatesAndRuns) {
    for (const auto& s : moduleStatements()) {
        // SCOPED_TRACE adds the statement's name to any failure reported inside this iteration.
        SCOPED_TRACE(s.name);
        try {
            db->run(s.sql, allParams());
        } catch (const engine::DatabaseError& e) {
            ADD_FAILURE() << s.name << ": " << e.what();
        }
    }
}

TEST_F(ModuleDb, ResultColumnsAsTheServerNamesThem) {
    // A quoted alias keeps its mixed case, so the column is "Data" rather than an upper-cased
    // name.
    auto r = db->run("SELECT SYSDATE \"Data\" FROM DUAL");
    ASSERT_EQ(r.columns.size(), 1u);
    EXPECT_EQ(r.columns[0].name, "Data");
    EXPECT_EQ(r.columns[0].type, engine::FieldType::DateTime);
    r = db->run("select user \"USER\" from dual");
    EXPECT_EQ(r.columns[0].name, "USER");
    EXPECT_EQ(r.columns[0].type, engine::FieldType::String);
    // The index picks the statement by its position in moduleStatements(), so reordering that list
    // changes which statement this checks.
    r = db->run(moduleStatements()[12].sql);  // inconsistencias: i.* then descricao
    std::vector<std::string> names;
    for (const auto& c : r.columns) names.push_back(c.name);
    EXPECT_EQ(names, (std::vector<std::string>{"CODIGO_EMPRESA", "DATA", "CHAVE", "ESPECIE",
                                               "DOCUMENTO", "DESCRICAO_ERRO", "DESCRICAO"}));
    EXPECT_EQ(r.columns[1].type, engine::FieldType::DateTime);
    // The company code column is reported as Float.
    EXPECT_EQ(r.columns[0].type, engine::FieldType::Float);
    // Functions over a date keep the DateTime type: nvl with a date fallback, trunc, and adding a
    // number of days. to_char turns it into a String.
    r = db->run(
        "select logotipo, nvl(sysdate, to_date('01/01/2024','DD/MM/YYYY')) d, trunc(sysdate) t, "
        "sysdate + 1 s1, "
        "to_char(sysdate, 'DD') c from tavro_fis.empresa");
    EXPECT_EQ(r.columns[0].type, engine::FieldType::Blob);
    // The index is cast to size_t for the vector subscript, and streaming i labels which of the
    // three columns failed.
    for (int i = 1; i <= 3; ++i)
        EXPECT_EQ(r.columns[static_cast<std::size_t>(i)].type, engine::FieldType::DateTime) << i;
    EXPECT_EQ(r.columns[4].type, engine::FieldType::String);
    db->run("create table tavro.notas (id number, texto clob)");
    // The table was created in tavro but is selected without a schema, so the unqualified name has
    // to resolve to it.
    r = db->run("select texto from notas");
    // A clob column is reported as Memo.
    EXPECT_EQ(r.columns[0].type, engine::FieldType::Memo);
}

TEST_F(ModuleDb, CompanyListFiltersByPermissionAndFormatsTheCode) {
    db->run("insert into tavro_fis.empresa (codigo_empresa, razao_social) values (2, 'BETA')");
    db->run("insert into tavro_fis.empresa (codigo_empresa, razao_social) values (1, 'ALFA')");
    db->run("insert into tavro_fis.empresa (codigo_empresa, razao_social) values (99, 'OCULTA')");
    // The session's user may see companies 1 and 2, not 99.
    loginAs("TESTE");
    db->run("insert into tavro.usuario_empresa (login, codigo_empresa) values ('TESTE', 1)");
    db->run("insert into tavro.usuario_empresa (login, codigo_empresa) values ('TESTE', 2)");
    // Index 13 is the company list statement. Company 99 has no usuario_empresa row for TESTE, so
    // it must not appear.
    auto r = db->run(moduleStatements()[13].sql);
    // Rows come out in code order even though company 2 was inserted first. The code is shown
    // zero-padded to two digits inside parentheses: 1 becomes "( 01)".
    EXPECT_EQ(r.rows, (std::vector<std::vector<std::string>>{{"1", "( 01) ALFA", "ALFA"},
                                                             {"2", "( 02) BETA", "BETA"}}));
}

TEST_F(ModuleDb, BalanceSheetRowControlsAndAlwaysPresentLines) {
    db->run("insert into tavro_fis.empresa (codigo_empresa, razao_social) values (1, 'ALFA')");
    db->run("insert into tavro_fin.banco (codigo_banco, nome) values (341, 'BANCO X')");
    db->run("insert into tavro_fin.agencia (sequencial_agencia, codigo_banco) values (1, 341)");
    const std::string account =
        "insert into tavro_fin.conta_corrente (sequencial_conta_corrente, sequencial_agencia, "
        "codigo_empresa, numero_conta, digito, nome, ativa, incide_fluxo, saldo_inicial) "
        "values (:s, 1, 1, :n, :d, :nome, 'S', 1, :i)";
    db->run(account, {param("S", num(5)), param("N", txt("123")), param("D", txt("4")),
                      param("NOME", txt("CONTA MOVIMENTO")), param("I", num(100))});
    db->run(account, {param("S", num(6)), param("N", txt("555")), param("D", txt("")),
                      param("NOME", txt("CONTA ZERADA")), param("I", num(250))});
    db->run(account, {param("S", num(66)), param("N", txt("999")), param("D", txt("")),
                      param("NOME", txt("LUCROS E PREJUIZOS")), param("I", num(0))});
    const std::string movement =
        "insert into tavro_fin.saldo_conta (sequencial_conta_corrente, data, valor_debito, "
        "valor_credito) values (:s, to_date(:d, 'DD/MM/YYYY'), :deb, :cred)";
    // Captures db and the movement template by reference, so each call inserts one saldo_conta row
    // for the given account and date.
    auto move = [&](double account, const char* date, double debit, double credit) {
        db->run(movement, {param("S", num(account)), param("D", txt(date)),
                           param("DEB", num(debit)), param("CRED", num(credit))});
    };
    // Balance at the end of 15/03/2024 = opening + credits - debits before that day, then that
    // day's own credits - debits; later days do not count.
    move(5, "10/03/2024", 50.10, 450.25);  // 5: before: 100 + 450.25 - 50.10 = 500.15
    move(5, "15/03/2024", 0.15, 0);        //    that day: 500.15 - 0.15 = 500
    move(5, "16/03/2024", 0, 999);         //    after the date: left out
    move(6, "01/03/2024", 0, 350);         // 6: before: 250 + 350 = 600
    move(6, "15/03/2024", 600, 0);         //    that day: 600 - 600 = 0, so not listed
    move(66, "01/03/2024", 0, 7000.10);    // 66: before: 0 + 7000.10 - 400.10 = 6600
    move(66, "05/03/2024", 400.10, 0);     //     nothing that day: 6600
    // Only the two binds the statement needs are passed here.
    auto r =
        db->run(balanceSheet(), {param("DATA_BASE", day(45366)), param("CODIGO_EMPRESA", num(1))});
    // BANCOS (101) holds account 5 only: account 6 balances to 0 and 66 is the period's result
    std::vector<std::vector<std::string>> banks, result;
    // Counts the rows whose column 2 carries one of these five line codes.
    int alwaysOne = 0;
    for (const auto& row : r.rows) {
        if (row[2] == "101") banks.push_back(row);
        if (row[2] == "900") result.push_back(row);
        if (row[2] == "104" || row[2] == "105" || row[2] == "199" || row[2] == "202" ||
            row[2] == "203")
            ++alwaysOne;
    }
    ASSERT_EQ(banks.size(), 1u);
    // Column 7 joins the account number and its digit with a hyphen: "123" and "4" give "123-4".
    EXPECT_EQ(banks[0][7], "123-4");
    // 500 is account 5's balance as traced in the comments beside the movements above.
    EXPECT_EQ(banks[0][9], "500");
    EXPECT_EQ(banks[0][11], "1");
    EXPECT_EQ(banks[0][12], "1");
    ASSERT_EQ(result.size(), 1u);
    EXPECT_EQ(result[0][9], "6600");
    EXPECT_EQ(result[0][10], "-6600");  // the result account's balance, sign turned
    EXPECT_EQ(alwaysOne, 7);            // lines 4, 5, 6, 8, 11, 12, 13
    // Every row whose column 4 is "DV" must show a zero balance in column 9.
    for (const auto& row : r.rows)
        if (row[4] == "DV") EXPECT_EQ(row[9], "0");
}

TEST_F(ModuleDb, ExpensesWithoutAnyCreditAndPercentages) {
    db->run("insert into tavro_fis.empresa (codigo_empresa, razao_social) values (1, 'ALFA')");
    db->run("insert into tavro_fin.banco (codigo_banco, nome) values (341, 'BANCO X')");
    db->run("insert into tavro_fin.agencia (sequencial_agencia, codigo_banco) values (1, 341)");
    db->run(
        "insert into tavro_fin.conta_corrente (sequencial_conta_corrente, sequencial_agencia, "
        "codigo_empresa, numero_conta, nome) values (5, 1, 1, '1', 'C')");
    // Two ledger accounts, each tied to an empenho with the same code, give the two expense lines
    // the statement groups by.
    db->run(
        "insert into tavro_fis.conta_contabil (codigo_conta_contabil, conta, descricao) "
        "values (1, 300, 'ALUGUEL')");
    db->run(
        "insert into tavro_fis.conta_contabil (codigo_conta_contabil, conta, descricao) "
        "values (2, 301, 'ENERGIA')");
    db->run(
        "insert into tavro_ger.empenho (codigo_empenho, descricao, codigo_conta_contabil) "
        "values (300, 'ALUGUEL', 1)");
    db->run(
        "insert into tavro_ger.empenho (codigo_empenho, descricao, codigo_conta_contabil) "
        "values (301, 'ENERGIA', 2)");
    db->run(
        "insert into tavro_fin.especie_movimento (codigo_especie_movimento, descricao, tipo) "
        "values (1, 'DEBITO', 'D')");
    // History 7 points at empenho 300, so a movement that names no empenho of its own is charged
    // to 300.
    db->run(
        "insert into tavro_fin.historico_bancario (codigo_historico_bancario, descricao, "
        "codigo_empenho, transferencia) values (7, 'PAGAMENTO', 300, 0)");
    // Every movement uses account 5, species 1 (type D) and history 7, with a null cost object and
    // origem 'M'. Only the sequence, date, value and empenho vary.
    const std::string movement =
        "insert into tavro_fin.movimento_bancario (sequencial_movimento_bancario, "
        "sequencial_conta_corrente, data, documento, valor, codigo_especie_movimento, "
        "codigo_historico, codigo_empenho, codigo_objeto_custo, origem) "
        "values (:s, 5, to_date(:d, 'DD/MM/YYYY'), 'd', :v, 1, 7, :e, null, 'M')";
    // 0.10 to the history's account 300, 0.20 to account 301 named on the movement
    db->run(movement, {param("S", num(1)), param("D", txt("02/03/2024")), param("V", num(0.1)),
                       param("E", engine::Value())});
    // This movement names empenho 301 itself, which takes precedence over history 7's empenho 300.
    db->run(movement, {param("S", num(2)), param("D", txt("03/03/2024")), param("V", num(0.2)),
                       param("E", num(301))});
    // LISTAR_OBJETO_CUSTO is bound as the integer 0. The rows then show "SEM OBJETO DE CUSTO" in
    // column 3 instead of per-object lines.
    auto r = db->run(incomeStatementExpenses(),
                     {param("DATA_BASE", day(45366)), param("CODIGO_EMPRESA", num(1)),
                      param("LISTAR_OBJETO_CUSTO", engine::Value::fromInteger(0))});
    ASSERT_EQ(r.rows.size(), 2u);
    EXPECT_EQ(r.rows[0][1], "ALUGUEL");
    EXPECT_EQ(r.rows[0][3], "SEM OBJETO DE CUSTO");
    EXPECT_EQ(r.rows[0][4], "null");      // no credit
    EXPECT_EQ(r.rows[0][6], "-0.1");      // 0 - 0.1
    EXPECT_EQ(r.rows[0][7], "-0.3");      // total: credits minus debits, 0 - (0.1 + 0.2)
    EXPECT_EQ(r.rows[0][8], "33.33333");  // 0.1 / 0.3 x 100, to 5 places
    EXPECT_EQ(r.rows[1][1], "ENERGIA");
    EXPECT_EQ(r.rows[1][8], "66.66667");  // 0.2 / 0.3 x 100, to 5 places
}

TEST_F(ModuleDb, NetProfitPercentageGuardsZeroSales) {
    // With zero sales the percentage comes out as 0 instead of a division by zero. Net profit is
    // 50 + (-20) = 30.
    auto r = db->run(incomeStatementNetProfit(),
                     {param("VALOR_VENDA", num(0)), param("LUCRO_BRUTO", num(50)),
                      param("TOTAL_DESPESAS", num(-20))});
    ASSERT_EQ(r.rows.size(), 1u);
    EXPECT_EQ(r.rows[0], (std::vector<std::string>{"50", "30", "0"}));
    r = db->run(incomeStatementNetProfit(),
                {param("VALOR_VENDA", num(200)), param("LUCRO_BRUTO", num(50)),
                 param("TOTAL_DESPESAS", num(-20))});
    // 30 / 200 × 100 = 15.
    EXPECT_EQ(r.rows[0][2], "15");
}

TEST_F(ModuleDb, SetRoleCallsTheServerAndNeverShowsThePassword) {
    loginAs("TESTE");
    // The role's password is stored only as a hash made by suite::PasswordHash. The statement is
    // checked against that hash.
    db->run("insert into tavro.papel (nome, senha_hash) values ('TAVRO_USER', :h)",
            {param("H", txt(suite::PasswordHash::make("Segredo1", 10)))});
    db->run("insert into tavro.usuario_papel (login, papel) values ('TESTE', 'TAVRO_USER')");
    // The correct password must run without throwing.
    db->run("SET ROLE TAVRO_USER IDENTIFIED BY Segredo1");
    auto t = db->translator().translate("SET ROLE TAVRO_USER IDENTIFIED BY Segredo1", db->handle());
    // The translation of a statement carrying a password is marked not cacheable.
    EXPECT_FALSE(t->cacheable);
    // No translated step may contain the password text.
    for (const auto& step : t->steps) EXPECT_EQ(step.sql.find("Segredo1"), std::string::npos);
    try {
        // A wrong password must throw; reaching FAIL ends the test as failed.
        db->run("SET ROLE TAVRO_USER IDENTIFIED BY Errada99");
        FAIL() << "a wrong password was accepted";
    } catch (const engine::DatabaseError& e) {
        EXPECT_EQ(std::string(e.what()).find("Errada99"), std::string::npos);
        // rfind starting at position 0 checks that the message begins with ORA-01979, and the line
        // above checks that it does not echo the wrong password.
        EXPECT_EQ(std::string(e.what()).rfind("ORA-01979", 0), 0u);
    }
}

TEST_F(ModuleDb, UnknownProcedureInABlock) {
    try {
        db->run("BEGIN TAVRO.NADA(1); END;");
        FAIL();
    } catch (const engine::DatabaseError& e) {
        // Column 7 is where TAVRO.NADA starts: "BEGIN" takes five characters and a space follows.
        // The same position is repeated in the second ORA-06550 line.
        EXPECT_STREQ(
            e.what(),
            "ORA-06550: line 1, column 7:\nPLS-00201: identifier 'TAVRO.NADA' must be declared\n"
            "ORA-06550: line 1, column 7:\nPL/SQL: Statement ignored");
    }
    try {
        db->run("BEGIN\n  TAVRO.PKG_ERRO.MENSAGEM_ERRO('x');\nEND;");
        FAIL();
    } catch (const engine::DatabaseError& e) {
        EXPECT_STREQ(e.what(),
                     "ORA-06550: line 2, column 3:\nPLS-00221: 'MENSAGEM_ERRO' is not a procedure "
                     "or is undefined\n"
                     "ORA-06550: line 2, column 3:\nPL/SQL: Statement ignored");
    }
}

TEST_F(ModuleDb, CacheIsDroppedWhenTheCatalogChanges) {
    db->run("create table tavro.cache_t (a number)");
    auto first = db->translator().translate("select * from cache_t", db->handle());
    EXPECT_EQ(first->steps[0].columns.size(), 1u);
    // The same text translated again must return the same object, not an equal copy.
    EXPECT_EQ(first,
              db->translator().translate("select * from cache_t", db->handle()));  // a hash look-up
    db->run("drop table tavro.cache_t");
    // Dropping and re-creating the table with two columns changes the catalog. The next
    // translation must see both columns rather than reuse the cached one-column result.
    db->run("create table tavro.cache_t (a number, b date)");
    auto second = db->translator().translate("select * from cache_t", db->handle());
    EXPECT_EQ(second->steps[0].columns.size(), 2u);
}

}  // namespace

namespace {

TEST_F(ModuleDb, StoringChecksTheDeclaredSizes) {
    // Without a column list the values go in table column order, code then name. The code 1.4 is
    // stored as 1.
    db->run("insert into tavro_fin.banco values (:c, :n)",
            {param("C", num(1.4)), param("N", txt("BANCO"))});
    auto r = db->run("select codigo_banco from tavro_fin.banco");
    EXPECT_EQ(r.rows[0][0], "1");  // NUMBER(5) keeps no decimals
    try {
        // 123456 has six digits, one more than NUMBER(5) holds.
        db->run("insert into tavro_fin.banco values (123456, 'X')");
        ADD_FAILURE() << "six digits went into NUMBER(5)";
    } catch (const engine::DatabaseError& e) {
        EXPECT_STREQ(e.what(),
                     "ORA-01438: value larger than specified precision allowed for this column");
    }
    try {
        // The update has no where clause, so it tries to set the name on every row.
        db->run("update tavro_fin.banco set nome = :n", {param("N", txt(std::string(61, 'x')))});
        ADD_FAILURE() << "61 characters went into VARCHAR2(60)";
    } catch (const engine::DatabaseError& e) {
        EXPECT_STREQ(e.what(),
                     "ORA-12899: value too large for column \"TAVRO_FIN\".\"BANCO\".\"NOME\" "
                     "(actual: 61, maximum: 60)");
    }
    // 30 + 12 accented + 18 = 60 characters, exactly the limit, and it must be accepted. In UTF-8
    // the twelve accented letters take two bytes each, 72 bytes in all, so the limit counts
    // characters, not bytes.
    db->run("update tavro_fin.banco set nome = :n",
            {param("N", txt(std::string(30, 'a') + std::string("çãõéíóúâêôàü") +
                            std::string(18, 'b')))});
}

}  // namespace
