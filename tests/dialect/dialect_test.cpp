/*
 * Smoke tests that run statements of the server's dialect through the Db harness on a plain
 * in-memory database: tables, numbered and named parameters, package routines that keep a value
 * between statements, a table function and DML. A file-scope Registered object adds two test
 * routines to the process-wide registry during static initialisation, before the tests run, and
 * the last test adds one more after its Db is open. Each test builds its own Db, so a table
 * created in one test is not seen in another.
 */
#include <gtest/gtest.h>

#include "tests/dialect/dialect_harness.h"

using namespace dialect_test;

TEST(Smoke, BasicFlow) {
    Db db;
    db.run(
        "create table tavro_fis.empresa (codigo_empresa number(4) not null, razao_social "
        "varchar2(60), "
        "logotipo blob, data_cadastro date, constraint pk_empresa primary key (codigo_empresa))");
    // The harness compares parameter names exactly, so ":1" is found under "1" and ":nome" only
    // under "NOME": the translator must hand placeholder names back in capitals.
    db.run(
        "insert into tavro_fis.empresa (codigo_empresa, razao_social, data_cadastro) values (:1, "
        ":nome, to_date('01/02/2024','DD/MM/YYYY'))",
        {param("1", num(1)), param("NOME", txt("ACME LTDA"))});
    auto r = db.run(
        "select RAZAO_SOCIAL NOME, data_cadastro, codigo_empresa / 2 metade from TAVRO_FIS.EMPRESA "
        "WHERE Codigo_Empresa=:empresa",
        {param("EMPRESA", num(1))});
    ASSERT_EQ(r.rows.size(), 1u);
    EXPECT_EQ(r.rows[0][0], "ACME LTDA");
    // The column is typed DateTime, so the harness renders it as a date, and a whole day value
    // prints without a time.
    EXPECT_EQ(r.rows[0][1], "2024-02-01");
    // 1 / 2 must come back as 0.5, not as SQLite's integer quotient 0.
    EXPECT_EQ(r.rows[0][2], "0.5");
    // An unquoted alias is reported in capitals.
    EXPECT_EQ(r.columns[0].name, "NOME");
    EXPECT_EQ(r.columns[1].type, engine::FieldType::DateTime);
}

namespace {

// Test routines under names of their own: the registry is process-wide, and the suite's real
// routines (registered when the engine loads) must stay as they are for the other tests.
struct Registered {
    Registered() {
        auto& reg = engine::RoutineRegistry::global();
        engine::RoutineDef perm;
        perm.name = "tavro_teste.permissao_empresa";
        perm.minArgs = perm.maxArgs = 1;
        perm.call = [](engine::RoutineContext&, std::span<const engine::Value> a) {
            // Company 3 gets 0 and every other company 1, so the query below that keeps "= 1"
            // drops company 3.
            return engine::Value::fromInteger(a[0].asFloat() == 3 ? 0 : 1);
        };
        reg.add(perm);
        engine::RoutineDef tf;
        tf.name = "TAVRO_TESTE.PKG_SALDO_ESTOQUE.PPL_SALDO_ESTOQUE_ATUAL";
        tf.kind = engine::RoutineKind::TableFunction;
        tf.minArgs = tf.maxArgs = 4;
        tf.columns = {{"QUANTIDADE", engine::FieldType::Float}};
        // The third argument m gives m rows of 10 * m: company 1 yields one row of 10, company 2
        // two rows of 20.
        tf.rows = [](engine::RoutineContext&, std::span<const engine::Value> a) {
            std::vector<std::vector<engine::Value>> rows;
            const double m = a[2].asFloat();
            for (int i = 0; i < static_cast<int>(m); ++i)
                rows.push_back({engine::Value::fromFloat(10 * m)});
            return rows;
        };
        reg.add(tf);
    }
};
const Registered registered;

}  // namespace

TEST(Smoke, RoutinesBlocksAndDml) {
    Db db;
    db.run(
        "create table tavro_fis.empresa (codigo_empresa number(4) primary key, razao_social "
        "varchar2(60))");
    db.run("create index tavro_fis.ix_empresa_nome on tavro_fis.empresa (razao_social)");
    for (int i = 1; i <= 3; ++i)
        db.run("insert into tavro_fis.empresa values (:c, :n)",
               {param("C", num(i)), param("N", txt("EMPRESA " + std::to_string(i)))});
    // SET_EMPRESA stores 2, which GET_EMPRESA, called without parentheses, returns both in the
    // select list and in the WHERE below.
    db.run("BEGIN TAVRO.PKG_TAVRO.SET_EMPRESA(:empresa); END;", {param("EMPRESA", num(2))});
    auto r = db.run("select TAVRO.PKG_TAVRO.Get_Empresa EMPRESA from dual");
    ASSERT_EQ(r.rows.size(), 1u);
    EXPECT_EQ(r.rows[0][0], "2");
    r = db.run(
        "SELECT RAZAO_SOCIAL FROM TAVRO_FIS.EMPRESA\n WHERE CODIGO_EMPRESA = "
        "TAVRO.PKG_TAVRO.GET_EMPRESA");
    ASSERT_EQ(r.rows.size(), 1u);
    EXPECT_EQ(r.rows[0][0], "EMPRESA 2");
    // to_char(1, '00') gives " 01" with a space for the sign, hence "( 01) EMPRESA 1"; company 3
    // fails the permission test, leaving 2 rows, and company 2 sorts second.
    r = db.run(
        "select tmp.codigo_empresa\n,   tmp.razao_social\n,   tmp.descricao\nfrom (select "
        "codigo_empresa\n"
        ",   '('||to_char(codigo_empresa,'00')||') '||razao_social razao_social\n,    razao_social "
        "  descricao\n"
        "from tavro_fis.empresa\nwhere tavro_teste.permissao_empresa(empresa.codigo_empresa) = "
        "1\n) "
        "tmp\norder by tmp.codigo_empresa");
    ASSERT_EQ(r.rows.size(), 2u);
    EXPECT_EQ(r.rows[0][1], "( 01) EMPRESA 1");
    EXPECT_EQ(r.rows[1][0], "2");
    db.run("delete tavro_fis.empresa where codigo_empresa = 3");
    // With company 3 deleted, count is 2 and the sum 1 + 2 = 3; an unaliased aggregate is named
    // after its expression in capitals.
    r = db.run(
        "select count(*) n, sum(codigo_empresa) s, max(razao_social) from tavro_fis.empresa");
    EXPECT_EQ(r.rows[0][0], "2");
    EXPECT_EQ(r.rows[0][1], "3");
    EXPECT_EQ(r.columns[2].name, "MAX(RAZAO_SOCIAL)");
    r = db.run(
        "select (select quantidade from "
        "table(tavro_teste.pkg_saldo_estoque.ppl_saldo_estoque_atual(1, 4, e.codigo_empresa, "
        "sysdate))) q "
        "from tavro_fis.empresa e where e.codigo_empresa = 1");
    EXPECT_EQ(r.rows[0][0], "10");
    // Company 2 makes the table function return two rows, and a scalar subquery with more than one
    // row must fail.
    EXPECT_THROW(db.run("select (select quantidade from "
                        "table(tavro_teste.pkg_saldo_estoque.ppl_saldo_estoque_atual(1, 4, "
                        "e.codigo_empresa, sysdate))) q "
                        "from tavro_fis.empresa e where e.codigo_empresa = 2"),
                 engine::DatabaseError);
    db.run(
        "update tavro_fis.empresa e set razao_social = e.razao_social || ' SA' where "
        "e.codigo_empresa = :c",
        {param("C", num(1))});
    r = db.run("select razao_social from tavro_fis.empresa where codigo_empresa = 1");
    EXPECT_EQ(r.rows[0][0], "EMPRESA 1 SA");
    db.run("drop table tavro_fis.empresa");
    EXPECT_THROW(db.run("select * from tavro_fis.empresa"), engine::DatabaseError);
}

// The routine is added after this Db was constructed, and the statement that follows still finds
// it: 21 * 2 = 42.
TEST(Smoke, RoutinesRegisteredAfterTheConnectionOpened) {
    Db db;
    engine::RoutineDef late;
    late.name = "TAVRO_TESTE.REGISTRADA_DEPOIS";
    late.minArgs = late.maxArgs = 1;
    late.call = [](engine::RoutineContext&, std::span<const engine::Value> a) {
        return engine::Value::fromFloat(a[0].asFloat() * 2);
    };
    engine::RoutineRegistry::global().add(late);
    auto r = db.run("select tavro_teste.registrada_depois(21) from dual");
    EXPECT_EQ(r.rows[0][0], "42");
}
