#pragma once

// The statements the module sends to the server, as its screens write them, for the translator's
// tests, benchmark and fuzzer.

#include <string>
#include <vector>

#include "reports/balance_sheet_statement.h"
#include "reports/report_statements.h"

namespace dialect_test {

struct ModuleStatement {
    const char* name;
    std::string sql;
};

// The income statement's statements are the files the module ships (reports/*.sql).
inline const std::string& incomeStatementCompanies() {
    static const std::string s(reports::sql::ctb003_empresa);
    return s;
}

inline const std::string& incomeStatementMovement() {
    static const std::string s(reports::sql::ctb003_movimento_familia_grupo);
    return s;
}

inline const std::string& incomeStatementExpenses() {
    static const std::string s(reports::sql::ctb003_despesas);
    return s;
}

inline const std::string& incomeStatementGrossProfit() {
    static const std::string s(reports::sql::ctb003_lucro_bruto_atualizado);
    return s;
}

inline const std::string& incomeStatementNetProfit() {
    static const std::string s(reports::sql::ctb003_lucro_liquido);
    return s;
}

// The balance sheet's statement is the module's own text, put together from reports/ctb004_*.sql.
inline const std::string& balanceSheet() { return reports::balanceSheetStatement(); }

inline const std::vector<ModuleStatement>& moduleStatements() {
    static const std::vector<ModuleStatement> s = {
        {"session_rows",
         "select * from tavro.tavro_session where name like '*BDE*%' order by n_value"},
        {"session_delete", "delete tavro.tavro_session where name like '*BDE*%'"},
        {"set_nls", "BEGIN TAVRO.SET_NLS_PARAMETERS; END;"},
        {"set_empresa", "BEGIN TAVRO.PKG_TAVRO.SET_EMPRESA(:empresa); END;"},
        {"nome_empresa",
         "select RAZAO_SOCIAL NOME from TAVRO_FIS.EMPRESA WHERE Codigo_Empresa=:empresa"},
        {"logotipo",
         "SELECT LOGOTIPO FROM TAVRO_FIS.EMPRESA\n WHERE CODIGO_EMPRESA = "
         "TAVRO.PKG_TAVRO.GET_EMPRESA"},
        {"usuario", "select user \"USER\" from dual"},
        {"empresa_atual", "select TAVRO.PKG_TAVRO.Get_Empresa EMPRESA from dual"},
        {"data_hora", "SELECT SYSDATE \"Data\" FROM DUAL"},
        {"mensagem_erro", "select tavro.pkg_erro.mensagem_erro(:1) mensagem from dual"},
        {"grava_inconsistencia",
         "BEGIN  TAVRO_FIS.PKG_INCONSISTENCIA_CONTABIL.grava_inconsistencia;END;"},
        {"zera_inconsistencia",
         "BEGIN  TAVRO_FIS.PKG_INCONSISTENCIA_CONTABIL.zera_inconsistencia;  DELETE "
         "TAVRO_FIS.INCONSISTENCIA_CONTABILIZACAO;END;"},
        {"inconsistencias",
         "select i.*,\n       substr(i.descricao_erro, 1, 250) descricao\n  from "
         "tavro_fis.inconsistencia_contabilizacao i\n"
         "order by i.data,\n         i.especie\n \n"},
        {"empresas_4_1", incomeStatementCompanies()},
        {"empresas_4_2", reports::balanceSheetCompanies()},
        {"movimento_familia_grupo", incomeStatementMovement()},
        {"despesas", incomeStatementExpenses()},
        {"lucro_bruto_atualizado", incomeStatementGrossProfit()},
        {"lucro_liquido", incomeStatementNetProfit()},
        {"balanco", balanceSheet()},
        {"pesquisa_5_1",
         "select codigo_empresa, razao_social from tavro_fis.empresa where upper(razao_social) "
         "like :WordSearch"},
        {"pesquisa_5_2",
         "SELECT * FROM (\nselect codigo_empresa, razao_social from tavro_fis.empresa\n)\n/* "
         "Clausula WHERE */\n"
         "WHERE Upper(\"RAZAO_SOCIAL\") LIKE :Valor\n/* Clausula ORDER BY */\nORDER BY "
         "\"RAZAO_SOCIAL\""},
        {"pesquisa_5_3",
         "SELECT * FROM (\nselect rowid, codigo_empresa, razao_social from "
         "tavro_fis.empresa\n)\n/* Clausula WHERE */\n"
         "WHERE \"CODIGO_EMPRESA\" >= :Codigo\n/* Clausula ORDER BY */\nORDER BY \"RAZAO_SOCIAL\""},
        {"pesquisa_5_4",
         "SELECT T.*  FROM (\nselect 0 sel, codigo_empresa, razao_social, 1 ativo from "
         "tavro_fis.empresa\n) T \n"
         "/* Clausula WHERE */\nWHERE Lower(\"RAZAO_SOCIAL\") LIKE :Valor\n/* Clausula ORDER BY "
         "*/"},
        {"pesquisa_5_1_ordenada",
         "select codigo_empresa, razao_social from tavro_fis.empresa where upper(razao_social) "
         "like :WordSearch "
         "order by \"RAZAO_SOCIAL\" DESC /* ORDER DESC */"},
    };
    return s;
}

}  // namespace dialect_test
