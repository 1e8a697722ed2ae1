/*
 * Shared setup for export tests: each test gets a scratch SQLite database opened through the
 * default session and attached under the alias "Data_Base", a decimal comma, a scripted dialog
 * seam and an empty temporary folder for output. TearDown undoes SetUp in reverse order: it
 * removes the seam, restores the separator, closes the database and then the session handle.
 * Helper methods run or open statements, read and write files, and produce a folder that cannot be
 * written. SampleReport builds a small titled report over three in-memory rows, and pdfText reads
 * a printed file back as text.
 */
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <memory>
#include <string>

#include "../engine/scratch_database.h"
#include "../report/report_fixtures.h"
#include "engine/database.h"
#include "engine/date_time.h"
#include "engine/format_settings.h"
#include "engine/query.h"
#include "engine/session.h"
#include "report/report_model.h"
#include "scripted_dialogs.h"

// A scratch database behind the alias "Data_Base", Brazilian separators, a scripted dialog seam
// and a folder for the exported files.
class ExportFixture : public ::testing::Test {
protected:
    void SetUp() override {
        // The session owns the returned handle; TearDown closes it after the database that uses
        // it.
        handle = engine::Session::defaultSession().open("SQLITE", file.params());
        db.attachHandle(handle);
        // Saved so TearDown can restore it, whatever an earlier test set.
        previousSeparator = engine::FormatSettings::decimalSeparator();
        engine::FormatSettings::setDecimalSeparator(',');
        script = std::make_unique<ScopedScript>();
        dialogs = script->dialogs;
    }
    void TearDown() override {
        script.reset();
        engine::FormatSettings::setDecimalSeparator(previousSeparator);
        db.close();
        engine::Session::defaultSession().close(handle);
    }
    // Runs a statement that returns no rows on a throwaway query.
    void exec(const std::string& sql) {
        engine::Query q;
        q.setSql(sql);
        q.execute();
    }
    // Opens `sql` in a query owned by the fixture.
    engine::Query& open(const std::string& sql) {
        // Each query lives behind a unique_ptr in `queries`, so the returned reference stays valid
        // across later calls and until the fixture is destroyed.
        queries.push_back(std::make_unique<engine::Query>());
        queries.back()->setSql(sql);
        queries.back()->open();
        return *queries.back();
    }
    QString path(const QString& name) const { return out.filePath(name); }
    // Hidden files are counted as well, so a dot file left behind by an export is also seen.
    QStringList files() const { return QDir(out.path()).entryList(QDir::Files | QDir::Hidden); }
    static void writeFile(const QString& path, const QByteArray& contents) {
        QFile f(path);
        // A failed open ends the helper early with a fatal failure recorded for the test.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(contents);
    }
    static QByteArray readFile(const QString& path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // A folder the process cannot create files in, also when it runs as root.
    QString unwritableFolder() const {
        // Root ignores permission bits, so a pseudo-filesystem is used instead of a locked folder.
        if (geteuid() == 0) return "/sys";
        const QString dir = out.filePath("locked");
        QDir().mkpath(dir);
        // Owner read and execute but no write: listing works, creating a file fails.
        QFile::setPermissions(dir, QFile::ReadOwner | QFile::ExeOwner);
        return dir;
    }

    ScratchFile file;
    engine::DatabaseHandle* handle = nullptr;
    engine::Database db{"Data_Base"};
    char previousSeparator = '.';
    std::unique_ptr<ScopedScript> script;
    ScriptedDialogs* dialogs = nullptr;
    // The folder and everything exported into it are removed when the fixture is destroyed.
    QTemporaryDir out;
    std::vector<std::unique_ptr<engine::Query>> queries;
};

// A report of three lines under a title.
struct SampleReport {
    // One column CONTA with three text rows; the title band is 8000 high around a 6000-high item,
    // and the detail band 6000 around a 5000-high field line.
    SampleReport()
        : data(QStringList{"CONTA"}, std::vector<std::vector<engine::Value>>{
                                         {engine::Value::fromText("Caixa geral")},
                                         {engine::Value::fromText("Bancos conta movimento")},
                                         {engine::Value::fromText("Aplicações financeiras")}}) {
        // The report reads its rows through this pointer into the same object, so the pair must
        // stay together at this address.
        report.pipeline = &data;
        report::Item title;
        title.text = "Balanço de teste";
        title.width = 100000;
        title.height = 6000;
        report.title.height = 8000;
        report.title.add(title);
        report::Item line;
        line.kind = report::ItemKind::DataField;
        line.field = "CONTA";
        line.width = 100000;
        line.height = 5000;
        report.detail.height = 6000;
        report.detail.add(line);
    }
    testing_report::VectorPipeline data;
    report::Report report;
};

// The text of a PDF file; empty when it cannot be read.
inline QString pdfText(const QString& file) {
    QProcess p;
    p.start("pdftotext", {"-layout", file, "-"});
    p.waitForFinished(60000);
    // Returns an empty string whenever pdftotext exits with a non-zero code, for example when the
    // file is missing.
    return p.exitCode() == 0 ? QString::fromUtf8(p.readAllStandardOutput()) : QString();
}
