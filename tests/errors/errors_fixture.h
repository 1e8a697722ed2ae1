#pragma once

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <QApplication>
#include <QPrinter>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/silent_interaction.h"
#include "base/user_interaction.h"
#include "engine/date_time.h"
#include "engine/sqlite/sqlite_connection.h"
#include "suite_database.h"
#include "tests/common/scoped_interaction.h"

namespace errors_test {

// The dialog seam of these tests: records the messages shown; the print dialog prints into a PDF
// file (or is cancelled).
class PrintingDialogs : public base::SilentInteraction {
public:
    std::vector<ShownMessage> messages;
    QString pdfFile;  // empty: the print dialog is cancelled
    int printDialogs = 0;

    Button message(QWidget*, MessageKind kind, const QString& title, const QString& text,
                   int buttons) override {
        messages.push_back({kind, title, text, buttons});
        return Button::Ok;
    }
    bool printDialog(QWidget*, QPrinter& printer, int, int, bool) override {
        ++printDialogs;
        if (pdfFile.isEmpty()) return false;
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdfFile);
        return true;
    }
};

using ScopedPrintingDialogs = ScopedInteraction<PrintingDialogs>;

// Runs `act` once `window()` is visible, from inside whatever modal loop shows it; stops
// watching when it goes out of scope.
class WhenShown {
public:
    WhenShown(std::function<QWidget*()> window, std::function<void()> act)
        : window_(std::move(window)), act_(std::move(act)) {
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            QWidget* w = window_();
            // Window shortcuts (Escape among them) reach only the active window.
            if (w && w->isVisible() && w->isActiveWindow()) {
                timer_.stop();
                act_();
            }
        });
        timer_.start(10);
    }

private:
    QTimer timer_;
    std::function<QWidget*()> window_;
    std::function<void()> act_;
};

// The SQLite statements the suite database runs, as SQLite sees them.
class StatementTrace {
public:
    explicit StatementTrace(SuiteDatabase& db) : db_(sqliteOf(db)) {
        sqlite3_trace_v2(db_, SQLITE_TRACE_STMT, &StatementTrace::callback, this);
    }
    ~StatementTrace() { sqlite3_trace_v2(db_, 0, nullptr, nullptr); }
    bool ran(const std::string& fragment) const {
        for (const auto& s : statements)
            if (s.find(fragment) != std::string::npos) return true;
        return false;
    }
    static sqlite3* sqliteOf(SuiteDatabase& db) {
        return dynamic_cast<engine::sqlite::SqliteConnection&>(db.handle()->connection())
            .sqliteHandle();
    }
    std::vector<std::string> statements;

private:
    static int callback(unsigned, void* self, void* stmt, void*) {
        char* sql = sqlite3_expanded_sql(static_cast<sqlite3_stmt*>(stmt));
        if (sql) {
            static_cast<StatementTrace*>(self)->statements.emplace_back(sql);
            sqlite3_free(sql);
        }
        return 0;
    }
    sqlite3* db_;
};

// The text of a PDF as pdftotext reads it, laid out as printed.
inline std::string pdfText(const QString& file) {
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), file, QStringLiteral("-")});
    if (!p.waitForFinished(30000)) return {};
    return p.readAllStandardOutput().toStdString();
}

inline int countOf(const std::string& text, const std::string& what) {
    int n = 0;
    for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

// Bank movements of company 1 in December 2024 that name no ledger account: the online
// accounting of that month finds one inconsistency per movement.
inline void addUnaccountedMovements(SuiteDatabase& db) {
    using engine::Value;
    db.addCompany(1, "Padaria Modelo Ltda");
    db.run("insert into tavro_fin.banco (codigo_banco, nome) values (1, 'BANCO TESTE')");
    db.run(
        "insert into tavro_fin.agencia (sequencial_agencia, codigo_banco, numero_agencia, nome) "
        "values (1, 1, '0001', 'CENTRO')");
    db.run(
        "insert into tavro_fin.conta_corrente (sequencial_conta_corrente, sequencial_agencia, "
        "codigo_empresa, numero_conta, nome) values (1, 1, 1, '12345', 'CONTA MOVIMENTO')");
    db.run(
        "insert into tavro_fin.especie_movimento (codigo_especie_movimento, descricao, tipo) "
        "values (1, 'DEBITO', 'D')");
    db.run(
        "insert into tavro_fin.historico_bancario (codigo_historico_bancario, descricao, "
        "transferencia) values (1, 'TARIFA BANCARIA', 0)");
    struct Movement {
        int key;
        int day;
        const char* document;
    };
    for (const Movement m :
         {Movement{10, 2, "DOC-A"}, Movement{11, 5, "DOC-B"}, Movement{12, 3, "DOC-C"}}) {
        db.run(
            "insert into tavro_fin.movimento_bancario (sequencial_movimento_bancario, "
            "sequencial_conta_corrente, data, documento, valor, codigo_especie_movimento, "
            "codigo_historico, origem) values (:k, 1, :d, :doc, 10, 1, 1, 'M')",
            {{"K", Value::fromFloat(m.key)},
             {"D", Value::fromDateTime(engine::DateTime::fromDate(2024, 12, m.day))},
             {"DOC", Value::fromText(m.document)}});
    }
}

inline const char* const kAccountDecember =
    "BEGIN TAVRO_FIS.PKG_CONTABILIZACAO_ONLINE.CONTABILIZA_MOVIMENTOS(1, :de, :ate); END;";

inline int inconsistencyRows(SuiteDatabase& db) {
    return static_cast<int>(
        db.rows("select codigo_empresa from tavro_fis.inconsistencia_contabilizacao").size());
}

}  // namespace errors_test
