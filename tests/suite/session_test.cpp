#include <gtest/gtest.h>

#include <cmath>

#include "engine/date_time.h"
#include "engine/param_list.h"
#include "engine/server_state.h"
#include "engine/sqlite/sqlite_driver.h"
#include "suite/password_hash.h"
#include "suite/session_keys.h"
#include "suite_fixture.h"

using namespace suite_test;
using engine::Value;

namespace {

const char* const kLogonDenied = "ORA-01017: invalid username/password; logon denied";

// A suite database with two logins, the role and company permissions.
class SessionTest : public ::testing::Test {
protected:
    void SetUp() override {
        path_ = dir_.file("suite.db");
        db_ = std::make_unique<SuiteDb>(path_);
        const auto hash = [](const char* secret) { return suite::PasswordHash::make(secret, 500); };
        db_->exec(
            "INSERT INTO \"tavro_fis.empresa\" (codigo_empresa, razao_social) VALUES "
            "(1, 'UM'), (2, 'DOIS'), (3, 'TRES');"
            "INSERT INTO \"tavro.usuario\" (login, senha_hash, ativo) VALUES "
            "('ANA', '" +
            hash("segredo-da-ana") +
            "', 1),"
            "('BIA', '" +
            hash("segredo-da-bia") +
            "', 0),"
            "('CAIO', '" +
            hash("segredo-do-caio") +
            "', 1);"
            "INSERT INTO \"tavro.papel\" VALUES ('TAVRO_USER', '" +
            hash("senha-do-papel") +
            "');"
            "INSERT INTO \"tavro.usuario_papel\" VALUES ('ANA', 'TAVRO_USER');"
            "INSERT INTO \"tavro.usuario_empresa\" VALUES ('ANA', 1), ('ANA', 2), ('CAIO', 3);");
    }

    std::unique_ptr<engine::Connection> connect(const std::string& user,
                                                const std::string& password) {
        engine::sqlite::SqliteDriver driver;
        engine::ParamList params;
        params.add("SERVER NAME", path_);
        if (!user.empty()) params.add("USER NAME", user);
        if (!password.empty()) params.add("PASSWORD", password);
        return driver.connect(params);
    }
    static engine::RoutineContext& ctx(std::unique_ptr<engine::Connection>& c) {
        return dynamic_cast<engine::sqlite::SqliteConnection&>(*c);
    }

    ScratchDir dir_;
    std::string path_;
    std::unique_ptr<SuiteDb> db_;
};

TEST_F(SessionTest, LoginIsCheckedAndTheUserIsInCapitals) {
    auto c = connect("ana", "segredo-da-ana");
    EXPECT_EQ(c->userName(), "ANA");
    struct Refused {
        const char* user;
        const char* password;
    };
    const Refused refused[] = {
        {"ANA", "segredo-da-bia"},  // someone else's password
        {"ANA", "SEGREDO-DA-ANA"},  // passwords keep their case
        {"ANA", ""},
        {"", "segredo-da-ana"},
        {"ZE", "segredo-da-ana"},
        {"BIA", "segredo-da-bia"},  // inactive
    };
    for (const auto& r : refused) {
        EXPECT_EQ(errorOf([&] { connect(r.user, r.password); }), kLogonDenied)
            << r.user << "/" << r.password;
    }
}

TEST_F(SessionTest, AScratchDatabaseNeedsNoLogin) {
    const auto path = dir_.file("scratch.db");
    engine::sqlite::SqliteDriver driver;
    auto c = driver.connect(
        engine::ParamList::fromText("SERVER NAME=" + path + "\nCREATE=TRUE\nUSER NAME=qualquer"));
    EXPECT_EQ(c->userName(), "QUALQUER");
}

TEST_F(SessionTest, RoleNeedsItsPassword) {
    auto ana = connect("ANA", "segredo-da-ana");
    call(ctx(ana), "SYS.SET_ROLE", {text("tavro_user"), text("senha-do-papel")});
    EXPECT_EQ(*ctx(ana).state().get<std::string>(suite::SessionKeys::kRole), "TAVRO_USER");

    auto other = connect("ANA", "segredo-da-ana");
    const std::string invalid = "ORA-01979: missing or invalid password for role 'TAVRO_USER'";
    EXPECT_EQ(errorOf([&] {
                  call(ctx(other), "SYS.SET_ROLE", {text("TAVRO_USER"), text("errada")});
              }),
              invalid);
    EXPECT_EQ(errorOf([&] {
                  call(ctx(other), "SYS.SET_ROLE", {text("TAVRO_USER"), Value()});
              }),
              invalid);
    EXPECT_EQ(ctx(other).state().get<std::string>(suite::SessionKeys::kRole), nullptr);
    // Not granted to this login, or no such role.
    auto caio = connect("CAIO", "segredo-do-caio");
    EXPECT_EQ(errorOf([&] {
                  call(ctx(caio), "SYS.SET_ROLE", {text("TAVRO_USER"), text("senha-do-papel")});
              }),
              "ORA-01924: role 'TAVRO_USER' not granted or does not exist");
    EXPECT_EQ(errorOf([&] {
                  call(ctx(ana), "SYS.SET_ROLE", {text("DBA"), text("x")});
              }),
              "ORA-01924: role 'DBA' not granted or does not exist");
}

TEST_F(SessionTest, CurrentCompanyIsKeptPerConnection) {
    auto first = connect("ANA", "segredo-da-ana");
    auto second = connect("ANA", "segredo-da-ana");
    EXPECT_TRUE(call(ctx(first), "TAVRO.PKG_TAVRO.GET_EMPRESA", {}).isNull());
    call(ctx(first), "TAVRO.PKG_TAVRO.SET_EMPRESA", {num(2)});
    call(ctx(second), "tavro.pkg_tavro.set_empresa", {Value::fromInteger(3)});
    EXPECT_EQ(call(ctx(first), "TAVRO.PKG_TAVRO.GET_EMPRESA", {}).asFloat(), 2.0);
    EXPECT_EQ(call(ctx(second), "TAVRO.PKG_TAVRO.GET_EMPRESA", {}).asFloat(), 3.0);
    call(ctx(first), "TAVRO.PKG_TAVRO.SET_EMPRESA", {Value()});
    EXPECT_TRUE(call(ctx(first), "TAVRO.PKG_TAVRO.GET_EMPRESA", {}).isNull());
    EXPECT_EQ(call(ctx(second), "TAVRO.PKG_TAVRO.GET_EMPRESA", {}).asFloat(), 3.0);
}

TEST_F(SessionTest, NlsParametersAreSetForTheConnection) {
    auto first = connect("ANA", "segredo-da-ana");
    auto second = connect("ANA", "segredo-da-ana");
    call(ctx(first), "TAVRO.SET_NLS_PARAMETERS", {});
    EXPECT_EQ(*ctx(first).state().get<std::string>(suite::SessionKeys::kNlsDateFormat),
              "DD/MM/YYYY");
    EXPECT_EQ(*ctx(first).state().get<std::string>(suite::SessionKeys::kNlsNumericCharacters),
              ",.");
    EXPECT_EQ(ctx(second).state().get<std::string>(suite::SessionKeys::kNlsDateFormat), nullptr);
}

TEST_F(SessionTest, CompanyPermissionFollowsTheLogin) {
    auto ana = connect("ANA", "segredo-da-ana");
    auto caio = connect("CAIO", "segredo-do-caio");
    struct Case {
        engine::Connection* connection;
        Value company;
        std::int64_t expected;
    };
    const Case cases[] = {
        {ana.get(), num(1), 1},  {ana.get(), num(2), 1},  {ana.get(), num(3), 0},
        {ana.get(), Value(), 0}, {caio.get(), num(1), 0}, {caio.get(), num(3), 1},
        {ana.get(), num(99), 0},
    };
    for (const auto& c : cases) {
        auto& context = dynamic_cast<engine::sqlite::SqliteConnection&>(*c.connection);
        EXPECT_EQ(call(context, "tavro.permissao_empresa", {c.company}).asInteger(), c.expected)
            << context.userName() << " " << c.company.asText();
    }
}

TEST_F(SessionTest, ErrorMessagesComeFromTheMessageTable) {
    auto c = connect("ANA", "segredo-da-ana");
    struct Case {
        Value raw;
        std::optional<std::string> expected;
    };
    const Case cases[] = {
        {text("ORA-00001: unique constraint (TAVRO_FIS.PK_EMPRESA) violated"),
         "Já existe uma empresa com este código."},
        {text("ORA-00001: unique constraint (TAVRO.OUTRA) violated"),
         "Registro já cadastrado. Verifique os dados informados."},
        {text("ORA-20001: Título já baixado.\nORA-06512: at \"TAVRO_FIN.PKG_TITULO\", line 12"),
         "Título já baixado."},
        {text("ORA-01476: divisor is equal to zero"), "Divisão por zero."},
        {text("UNIQUE constraint failed: tavro_fis.empresa.codigo_empresa"),
         "Registro já cadastrado. Verifique os dados informados."},
        {Value(), std::nullopt},
    };
    for (const auto& cs : cases) {
        const auto v = call(ctx(c), "TAVRO.PKG_ERRO.MENSAGEM_ERRO", {cs.raw});
        if (cs.expected) {
            EXPECT_EQ(v.asText(), *cs.expected) << cs.raw.asText();
        } else {
            EXPECT_TRUE(v.isNull());
        }
    }
}

// Bank movements of January 2024: two without a counterpart account, one fine, one of another
// company, one transfer.
class InconsistencyTest : public SessionTest {
protected:
    void SetUp() override {
        SessionTest::SetUp();
        const auto d = [](int dd) { return dayText(2024, 1, dd); };
        db_->exec(
            "INSERT INTO \"tavro_fin.banco\" VALUES (1, 'B');"
            "INSERT INTO \"tavro_fin.agencia\" (sequencial_agencia, codigo_banco) VALUES (1, 1);"
            "INSERT INTO \"tavro_fin.conta_corrente\" (sequencial_conta_corrente, "
            "sequencial_agencia, codigo_empresa, numero_conta, nome) VALUES "
            "(11, 1, 1, '1', 'UM'), (21, 1, 2, '2', 'DOIS');"
            "INSERT INTO \"tavro_fin.especie_movimento\" VALUES (1, 'C', 'C'), (2, 'D', 'D');"
            "INSERT INTO \"tavro_ger.empenho\" (codigo_empenho, descricao) VALUES (309, 'TARIFA'),"
            "(399, 'SEM CONTA');"
            "INSERT INTO \"tavro_fis.conta_contabil\" (codigo_conta_contabil, conta, descricao) "
            "VALUES (1309, 309, 'TARIFA');"
            "INSERT INTO \"tavro_fin.historico_bancario\" VALUES (3, 'TARIFA', 309, 0), "
            "(5, 'TRANSFERENCIA', NULL, 1), (8, 'DIVERSO', NULL, 0);"
            "INSERT INTO \"tavro_fin.movimento_bancario\" (sequencial_movimento_bancario, "
            "sequencial_conta_corrente, data, documento, valor, codigo_especie_movimento, "
            "codigo_historico, codigo_empenho, origem) VALUES "
            "(1, 11, " +
            d(31) +
            ", 'DOC1', 10, 2, 8, NULL, 'M'),"
            "(2, 11, " +
            d(5) +
            ", 'DOC2', 20, 2, 8, 399, 'M'),"
            "(3, 11, " +
            d(6) +
            ", 'DOC3', 30, 2, 3, NULL, 'M'),"
            "(4, 21, " +
            d(7) +
            ", 'DOC4', 40, 2, 8, NULL, 'M'),"
            "(5, 11, " +
            d(8) +
            ", 'DOC5', 50, 2, 5, NULL, 'T'),"
            "(6, 11, " +
            dayText(2024, 2, 1) + ", 'DOC6', 60, 2, 8, NULL, 'M');");
    }
    double rowsInTable() {
        return db_->scalar("SELECT count(*) FROM \"tavro_fis.inconsistencia_contabilizacao\"");
    }
};

TEST_F(InconsistencyTest, OnlineAccountingCollectsThenRecordsThenClears) {
    auto c = connect("ANA", "segredo-da-ana");
    auto other = connect("ANA", "segredo-da-ana");
    const auto message = errorOf([&] {
        call(ctx(c), "TAVRO_FIS.PKG_CONTABILIZACAO_ONLINE.CONTABILIZA_MOVIMENTOS",
             {num(1), date(2024, 1, 1), date(2024, 1, 31)});
    });
    EXPECT_NE(message.find("CTB_ONLINE"), std::string::npos) << message;
    EXPECT_EQ(rowsInTable(), 0);  // collected, not yet recorded

    // Another session has nothing collected.
    call(ctx(other), "TAVRO_FIS.PKG_INCONSISTENCIA_CONTABIL.GRAVA_INCONSISTENCIA", {});
    EXPECT_EQ(rowsInTable(), 0);

    call(ctx(c), "TAVRO_FIS.PKG_INCONSISTENCIA_CONTABIL.grava_inconsistencia", {});
    ASSERT_EQ(rowsInTable(), 2);  // DOC1 (month end) and DOC2 (account not in the ledger)
    EXPECT_EQ(db_->scalar("SELECT count(*) FROM \"tavro_fis.inconsistencia_contabilizacao\" "
                          "WHERE codigo_empresa = 1 AND especie = 'MOVIMENTO BANCARIO' AND "
                          "documento IN ('DOC1', 'DOC2') AND chave IN (1, 2) AND "
                          "descricao_erro IS NOT NULL"),
              2);
    EXPECT_EQ(db_->scalar("SELECT data FROM \"tavro_fis.inconsistencia_contabilizacao\" "
                          "WHERE chave = 1"),
              day(2024, 1, 31));
    // Recording again adds nothing; after clearing there is nothing to record.
    call(ctx(c), "TAVRO_FIS.PKG_INCONSISTENCIA_CONTABIL.GRAVA_INCONSISTENCIA", {});
    EXPECT_EQ(rowsInTable(), 2);
    db_->exec("DELETE FROM \"tavro_fis.inconsistencia_contabilizacao\"");
    call(ctx(c), "TAVRO_FIS.PKG_INCONSISTENCIA_CONTABIL.ZERA_INCONSISTENCIA", {});
    call(ctx(c), "TAVRO_FIS.PKG_INCONSISTENCIA_CONTABIL.GRAVA_INCONSISTENCIA", {});
    EXPECT_EQ(rowsInTable(), 0);
}

TEST_F(InconsistencyTest, ACleanPeriodAccountsWithoutError) {
    auto c = connect("ANA", "segredo-da-ana");
    EXPECT_EQ(errorOf([&] {
                  call(ctx(c), "TAVRO_FIS.PKG_CONTABILIZACAO_ONLINE.CONTABILIZA_MOVIMENTOS",
                       {num(1), date(2024, 1, 6), date(2024, 1, 30)});
              }),
              "(no error)");
    // Company 0 reads every company: DOC4 of company 2 counts then.
    const auto message = errorOf([&] {
        call(ctx(c), "TAVRO_FIS.PKG_CONTABILIZACAO_ONLINE.CONTABILIZA_MOVIMENTOS",
             {num(0), date(2024, 1, 6), date(2024, 1, 30)});
    });
    EXPECT_NE(message.find("CTB_ONLINE - Contabilização online com 1 "), std::string::npos)
        << message;
}

TEST_F(SessionTest, ServerClockFollowsTheTestOffset) {
    auto c = connect("ANA", "segredo-da-ana");
    engine::sqlite::SqliteConnection::setClockOffsetDays(-4.0 / 24);
    const double skew = engine::DateTime::nowLocal() - ctx(c).now();
    engine::sqlite::SqliteConnection::setClockOffsetDays(0);
    EXPECT_NEAR(skew, 4.0 / 24, 1.0 / 24 / 60);
}

}  // namespace
