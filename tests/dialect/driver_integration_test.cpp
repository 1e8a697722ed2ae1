// The translator as the embedded driver runs it: queries over a database opened with driver
// "SQLITE", in the server's dialect.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "engine/database.h"
#include "engine/database_error.h"
#include "engine/query.h"
#include "engine/routine_registry.h"
#include "engine/sqlite/sqlite_connection.h"
#include "engine/sqlite/statement_translator.h"
#include "suite/password_hash.h"
#include "suite/schema.h"
#include "tests/dialect/module_statements.h"

namespace {

// Each test gets a fresh temporary folder and a Database using driver SQLITE whose SERVER NAME
// points at suite.db in that folder, with CREATE=TRUE. exec runs one statement through a new Query
// and discards any result.
class DriverIntegration : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/ctb-dialect-XXXXXX";
        dir_ = mkdtemp(pattern);
        db_ = std::make_unique<engine::Database>("Data_Base");
        db_->setDriverName("SQLITE");
        db_->setParams(
            engine::ParamList::fromText("SERVER NAME=" + dir_ + "/suite.db\nCREATE=TRUE"));
    }
    // The Database is destroyed before the folder is removed, so its file is closed first.
    void TearDown() override {
        db_.reset();
        std::error_code ignored;
        std::filesystem::remove_all(dir_, ignored);
    }
    void exec(const std::string& sql) {
        engine::Query q;
        q.setSql(sql);
        q.execute();
    }
    std::string dir_;
    std::unique_ptr<engine::Database> db_;
};

TEST_F(DriverIntegration, SchemaRowsAndTypesThroughQuery) {
    exec(
        "create table tavro_fis.empresa (codigo_empresa number(4) primary key, razao_social "
        "varchar2(60), "
        "logotipo blob, data_cadastro date)");
    {
        engine::Query q;
        q.setSql(
            "insert into tavro_fis.empresa (codigo_empresa, razao_social, data_cadastro) values "
            "(:c, :n, :d)");
        q.paramByName("c").setFloat(1);
        q.paramByName("n").setText("alfa & ômega");
        // 45366.5 is a day count with half a day; the ampersand and the accented letter must
        // survive the round trip unchanged.
        q.paramByName("d").setDateTime(45366.5);
        q.execute();
        q.paramByName("c").setFloat(2);
        // This row's razao_social is stored as null, which the count of nulls at the end of the
        // test confirms as 1.
        q.paramByName("n").setText("");  // the empty string is null
        q.execute();
    }
    engine::Query q;
    // The lines given to addSql form one statement.
    q.addSql(
        "select RAZAO_SOCIAL NOME, data_cadastro, data_cadastro + 1 \"Amanha\", codigo_empresa / 2 "
        "metade");
    q.addSql("  from TAVRO_FIS.EMPRESA");
    q.addSql(" where Codigo_Empresa = :empresa");
    q.paramByName("empresa").setFloat(1);
    q.open();
    ASSERT_FALSE(q.eof());
    EXPECT_EQ(q.fieldByName("NOME").asString(), "alfa & ômega");
    EXPECT_EQ(q.fieldByName("DATA_CADASTRO").dataType(), engine::FieldType::DateTime);
    EXPECT_DOUBLE_EQ(q.fieldByName("DATA_CADASTRO").asDateTime(), 45366.5);
    // A quoted alias keeps its case, and date + 1 stays DateTime: 45366.5 + 1 = 45367.5.
    EXPECT_EQ(q.field(2).fieldName(), "Amanha");
    EXPECT_EQ(q.field(2).dataType(), engine::FieldType::DateTime);
    EXPECT_DOUBLE_EQ(q.field(2).asDateTime(), 45367.5);
    EXPECT_EQ(q.fieldByName("METADE").dataType(), engine::FieldType::Float);
    EXPECT_DOUBLE_EQ(q.fieldByName("METADE").asFloat(), 0.5);
    q.close();
    q.setSql("select count(*) n from tavro_fis.empresa where razao_social is null");
    q.open();
    EXPECT_EQ(q.fieldByName("N").asInteger(), 1);
}

TEST_F(DriverIntegration, BlocksRoutinesAndTheSessionClock) {
    exec(
        "create table tavro_fis.empresa (codigo_empresa number(4) primary key, razao_social "
        "varchar2(60), logotipo blob)");
    exec("insert into tavro_fis.empresa (codigo_empresa, razao_social) values (7, 'SETE')");
    engine::Query set;
    // The block stores 7 in the session, which the following selects read back through
    // GET_EMPRESA.
    set.setSql("BEGIN TAVRO.PKG_TAVRO.SET_EMPRESA(:empresa); END;");
    set.paramByName("empresa").setFloat(7);
    set.execute();
    engine::Query q;
    q.setSql("select TAVRO.PKG_TAVRO.Get_Empresa EMPRESA from dual");
    q.open();
    EXPECT_EQ(q.fieldByName("EMPRESA").asInteger(), 7);
    q.close();
    q.setSql(
        "SELECT RAZAO_SOCIAL FROM TAVRO_FIS.EMPRESA\n WHERE CODIGO_EMPRESA = "
        "TAVRO.PKG_TAVRO.GET_EMPRESA");
    q.open();
    EXPECT_EQ(q.fieldByName("RAZAO_SOCIAL").asString(), "SETE");
    q.close();
    // SYSDATE must be typed DateTime, and sysdate - sysdate must be exactly 0, so both uses see
    // the same clock value.
    q.setSql("SELECT SYSDATE \"Data\", sysdate - sysdate zero FROM DUAL");
    q.open();
    EXPECT_EQ(q.fieldByName("Data").dataType(), engine::FieldType::DateTime);
    EXPECT_GT(q.fieldByName("Data").asDateTime(), 45000.0);
    EXPECT_EQ(q.fieldByName("ZERO").asFloat(), 0.0);  // one clock value within the statement
}

TEST_F(DriverIntegration, ServerErrorsReachTheCaller) {
    engine::Query q;
    q.setSql("select * from tavro.nada");
    try {
        q.open();
        FAIL();
    } catch (const engine::DatabaseError& e) {
        // The caller receives the server's code and message exactly, not SQLite's text.
        EXPECT_STREQ(e.what(), "ORA-00942: table or view does not exist");
    }
    q.setSql("select 1 / 0 from dual");
    try {
        q.open();
        // The error may surface on open or only while rows are fetched; last() reads to the end so
        // either way it is raised inside the try.
        q.last();
        FAIL();
    } catch (const engine::DatabaseError& e) {
        EXPECT_STREQ(e.what(), "ORA-01476: divisor is equal to zero");
    }
}

TEST_F(DriverIntegration, TheModuleStatementsRunThroughTheDriver) {
    {
        // the suite's schema and a login in the file the driver then opens
        engine::sqlite::SqliteConnection suiteFile(dir_ + "/suite.db", true);
        suite::Schema::create(suiteFile);
        suiteFile.run("insert into tavro.usuario (login, senha_hash) values ('TESTE', :h)",
                      {{"H", engine::Value::fromText(suite::PasswordHash::make("Senha123", 10))}});
    }
    // The new parameters name a user and password and no longer ask to create the file.
    db_->setParams(engine::ParamList::fromText("SERVER NAME=" + dir_ +
                                               "/suite.db\nUSER NAME=TESTE\nPASSWORD=Senha123"));
    exec(
        "insert into tavro.tavro_session (name, c_value, n_value) values ('*BDE*LANGUAGE', '3', "
        "1)");
    // In LIKE only % is a wildcard, so '*BDE*%' matches '*BDE*LANGUAGE' but not 'X*BDE*': one row
    // is selected and one row deleted.
    exec("insert into tavro.tavro_session (name, c_value, n_value) values ('X*BDE*', 'no', 2)");
    engine::Query q;
    q.setSql("select * from tavro.tavro_session where name like '*BDE*%' order by n_value");
    q.open();
    EXPECT_EQ(q.recordCount(), 1);
    q.close();
    q.setSql("delete tavro.tavro_session where name like '*BDE*%'");
    q.execute();
    EXPECT_EQ(q.rowsAffected(), 1);
    // The statement runs with date 45366 and company 1 on tables that hold no movements; 7 rows
    // are still expected.
    q.setSql(dialect_test::balanceSheet());
    q.paramByName("data_base").setDateTime(45366);
    q.paramByName("codigo_empresa").setFloat(1);
    q.open();
    EXPECT_EQ(q.recordCount(), 7);  // the lines that are always there
    EXPECT_EQ(q.fieldByName("SALDO").dataType(), engine::FieldType::Float);
    EXPECT_EQ(q.fieldByName("DESCRICAO_GRUPO").dataType(), engine::FieldType::String);
}

}  // namespace
