// The server side as the module reaches it: statements in the server's dialect.
#include <gtest/gtest.h>

#include "engine/param_list.h"
#include "engine/sqlite/sqlite_driver.h"
#include "suite/password_hash.h"
#include "suite_fixture.h"

using namespace suite_test;
using engine::Value;

namespace {

// Each test gets a fresh suite database in its own scratch folder. The database is seeded through
// plain SQLite, then opened through the driver as a logged-in user, so every test goes through the
// same logon path.
class SqlTest : public ::testing::Test {
protected:
    void SetUp() override {
        path_ = dir_.file("suite.db");
        db_ = std::make_unique<SuiteDb>(path_);
        // Only hashes are stored. The clear texts given here are what the logon and the SET ROLE
        // statements must later match.
        const auto hash = [](const char* s) { return suite::PasswordHash::make(s, 500); };
        // ANA may see companies 1 and 2 but not 3. One stock movement into almoxarifado 4 for
        // material 501 carries quantity 100, 10 volumes and a total of 1000.00, on the same day
        // the stock test binds as its base date. The date goes in through dayText as a numeric
        // literal.
        db_->exec(
            "INSERT INTO \"tavro_fis.empresa\" (codigo_empresa, razao_social) VALUES "
            "(1, 'EMPRESA UM'), (2, 'EMPRESA DOIS'), (3, 'EMPRESA TRES');"
            "INSERT INTO \"tavro.usuario\" (login, senha_hash) VALUES ('ANA', '" +
            hash("segredo-da-ana") +
            "');"
            "INSERT INTO \"tavro.papel\" VALUES ('TAVRO_USER', '" +
            hash("senha-do-papel") +
            "');"
            "INSERT INTO \"tavro.usuario_papel\" VALUES ('ANA', 'TAVRO_USER');"
            "INSERT INTO \"tavro.usuario_empresa\" VALUES ('ANA', 1), ('ANA', 2);"
            "INSERT INTO \"tavro_mat.familia\" VALUES (1, 'F');"
            "INSERT INTO \"tavro_mat.grupo\" VALUES (11, 1, 'G');"
            "INSERT INTO \"tavro_mat.material\" (codigo_material, descricao, codigo_familia, "
            "codigo_grupo, tipo_material, unidade_estoque) VALUES (501, 'M', 1, 11, 'P', 'KG');"
            "INSERT INTO \"tavro_mat.almoxarifado\" VALUES (4, 1, 'QUATRO');"
            "INSERT INTO \"tavro_mat.estoque\" (codigo_almoxarifado, codigo_material) VALUES "
            "(4, 501);"
            "INSERT INTO \"tavro_mat.movimento_estoque\" (id_movimento_estoque, "
            "codigo_almoxarifado, codigo_material, data, tipo, quantidade, quantidade_volumes, "
            "valor_total) VALUES (1, 4, 501, " +
            dayText(2024, 1, 31) + ", 'E', 100, 10, 1000.00);");
        engine::sqlite::SqliteDriver driver;
        engine::ParamList params;
        params.add("SERVER NAME", path_);
        // The user name is given in lowercase while the stored login is ANA, and the session test
        // expects user to read back as ANA.
        params.add("USER NAME", "ana");
        params.add("PASSWORD", "segredo-da-ana");
        // connect throws when the logon is refused (see the Logon test), so a mismatch here makes
        // SetUp fail for every test.
        connection_ = driver.connect(params);
    }

    std::vector<std::vector<Value>> rows(const std::string& sql,
                                         std::vector<engine::BoundParam> params = {}) {
        // query is reached through the concrete SqliteConnection, and the reference dynamic_cast
        // throws std::bad_cast for any other connection type. Parameter names are written in upper
        // case here while the statements use :name.
        return dynamic_cast<engine::sqlite::SqliteConnection&>(*connection_).query(sql, params);
    }

    // Declared first so it is destroyed last, after connection_ and db_ have closed their files in
    // the folder.
    ScratchDir dir_;
    std::string path_;
    std::unique_ptr<SuiteDb> db_;
    std::unique_ptr<engine::Connection> connection_;
};

// SET ROLE succeeds only with the role's password, and a wrong one must surface ORA-01979.
// SET_EMPRESA then fixes company 2 for the session, and Get_Empresa must read it back.
TEST_F(SqlTest, SessionSetUpStatementsOfAConnection) {
    EXPECT_EQ(errorOf([&] { rows("SET ROLE TAVRO_USER IDENTIFIED BY \"senha-do-papel\""); }),
              "(no error)");
    EXPECT_NE(errorOf([&] { rows("SET ROLE TAVRO_USER IDENTIFIED BY errada"); }).find("ORA-01979"),
              std::string::npos);
    rows("BEGIN TAVRO.SET_NLS_PARAMETERS; END;");
    rows("BEGIN TAVRO.PKG_TAVRO.SET_EMPRESA(:empresa); END;", {{"EMPRESA", Value::fromFloat(2)}});
    auto r = rows("select TAVRO.PKG_TAVRO.Get_Empresa EMPRESA from dual");
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0][0].asFloat(), 2.0);
    r = rows("select user \"USER\" from dual");
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0][0].asText(), "ANA");
}

// permissao_empresa keeps only the companies linked to ANA, so company 3 drops out. to_char with
// the '00' mask leaves a sign position before the digits: code 1 becomes ' 01', and the label
// reads '( 01) EMPRESA UM'.
TEST_F(SqlTest, CompanyListOfTheUser) {
    const auto r = rows(
        "select tmp.codigo_empresa , tmp.razao_social from (select codigo_empresa, "
        "'('||to_char(codigo_empresa,'00')||') '||razao_social razao_social from "
        "tavro_fis.empresa where tavro.permissao_empresa(empresa.codigo_empresa) = 1) tmp "
        "order by tmp.codigo_empresa");
    ASSERT_EQ(r.size(), 2u);
    EXPECT_EQ(r[0][1].asText(), "( 01) EMPRESA UM");
    EXPECT_EQ(r[1][1].asText(), "( 02) EMPRESA DOIS");
}

// Almoxarifado 8 is not seeded, so the IN list yields one row. From the single movement the test
// expects 10 volumes, a quantity of 100 and an average cost of 1000.00 / 100 = 10.
TEST_F(SqlTest, StockFunctionsInAStatement) {
    const auto r = rows(
        "select (select quantidade from table (tavro_mat.pkg_saldo_estoque.ppl_saldo_estoque_atual("
        "al.codigo_empresa, al.codigo_almoxarifado, 501, :data_base))) volumes, "
        "tavro_mat.estoque_atual_almoxarifado(501, al.codigo_almoxarifado, :data_base) peso, "
        "tavro_mat.custo_medio(501, :data_base, al.codigo_empresa) custo "
        "from tavro_mat.almoxarifado al where al.codigo_almoxarifado in (4,8)",
        {{"DATA_BASE", date(2024, 1, 31)}});
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0][0].asFloat(), 10.0);
    EXPECT_EQ(r[0][1].asFloat(), 100.0);
    EXPECT_EQ(r[0][2].asFloat(), 10.0);
}

// mensagem_erro maps the ORA text to the fixed message asserted below. The two inconsistency
// blocks then run back to back, and after zera_inconsistencia plus the DELETE the table must be
// empty.
TEST_F(SqlTest, ErrorTranslationAndTheInconsistencyBlocks) {
    auto r = rows("select tavro.pkg_erro.mensagem_erro(:1) mensagem from dual",
                  {{"1", text("ORA-01476: divisor is equal to zero")}});
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0][0].asText(), "Divisão por zero.");
    rows("BEGIN  TAVRO_FIS.PKG_INCONSISTENCIA_CONTABIL.grava_inconsistencia;END;");
    rows(
        "BEGIN  TAVRO_FIS.PKG_INCONSISTENCIA_CONTABIL.zera_inconsistencia;  DELETE "
        "TAVRO_FIS.INCONSISTENCIA_CONTABILIZACAO;END;");
    r = rows("select count(*) n from tavro_fis.inconsistencia_contabilizacao");
    EXPECT_EQ(r[0][0].asFloat(), 0.0);
}

}  // namespace

namespace {

// Role passwords with the characters that quoting, settings lines and encodings trip over.
const char* const kAwkwardPasswords[] = {"pa\"ss", "it's", "a=b", "with space", "ação-Ü", "\"\""};

// Reruns the whole SqlTest setup once for each entry of kAwkwardPasswords.
class RolePasswordTest : public SqlTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(RolePasswordTest, TheRoleTakesItsPasswordBoundOrQuoted) {
    const std::string password = GetParam();
    // Replaces the role's hash, so this run's password is the only one SET ROLE accepts.
    db_->exec("UPDATE \"tavro.papel\" SET senha_hash = '" +
              suite::PasswordHash::make(password, 500) + "' WHERE nome = 'TAVRO_USER'");
    // bound: the password is no part of the statement
    EXPECT_EQ(errorOf([&] {
                  rows("SET ROLE TAVRO_USER IDENTIFIED BY :senha",
                       {{"SENHA", Value::fromText(password)}});
              }),
              "(no error)");
    // written as a quoted identifier, inner quotes doubled as the server reads them
    std::string quoted = "\"";
    // Doubles each inner quote, so pa"ss becomes "pa""ss" once the closing quote is appended in
    // the statement.
    for (char c : password) quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
    EXPECT_EQ(errorOf([&] { rows("SET ROLE TAVRO_USER IDENTIFIED BY " + quoted + "\""); }),
              "(no error)");
    // A bound password with one extra character must be refused.
    const std::string wrong = errorOf([&] {
        rows("SET ROLE TAVRO_USER IDENTIFIED BY :senha",
             {{"SENHA", Value::fromText(password + "x")}});
    });
    // rfind from position 0 checks that the message starts with ORA-01979.
    EXPECT_EQ(wrong.rfind("ORA-01979", 0), 0u) << wrong;
    // The error text must not echo the password that was supplied.
    EXPECT_EQ(wrong.find(password), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Passwords, RolePasswordTest, ::testing::ValuesIn(kAwkwardPasswords));

// Without the login tables, logon is refused with ORA-01017 whatever the password, the empty one
// included.
TEST(Logon, ASuiteDatabaseWithoutItsLoginsLetsNobodyIn) {
    ScratchDir dir;
    const std::string path = dir.file("suite.db");
    {
        // The inner scope closes SuiteDb's connection before the driver opens the same file.
        SuiteDb db(path);
        db.exec(
            "DROP TABLE \"tavro.usuario_papel\"; DROP TABLE \"tavro.usuario_empresa\"; DROP TABLE "
            "\"tavro.usuario\"");
    }
    engine::sqlite::SqliteDriver driver;
    for (const char* password : {"", "anything"}) {
        engine::ParamList params;
        params.add("SERVER NAME", path);
        params.add("USER NAME", "ana");
        params.add("PASSWORD", password);
        EXPECT_EQ(errorOf([&] { driver.connect(params); }),
                  "ORA-01017: invalid username/password; logon denied");
    }
    // a database that is no suite database at all has no logins to check
    engine::ParamList scratch;
    // A database made through CREATE has none of the suite tables, and connect must then succeed
    // without any login check.
    scratch.add("SERVER NAME", dir.file("scratch.db"));
    scratch.add("CREATE", "TRUE");
    EXPECT_EQ(errorOf([&] { driver.connect(scratch); }), "(no error)");
}

}  // namespace
