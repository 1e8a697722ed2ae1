#pragma once

// ctb-host render run as a user runs it, over a scratch suite database, into an output folder
// of the test's own.
#ifndef CTB_HOST_BINARY
#error "CTB_HOST_BINARY must name the program under test (see this folder's CMakeLists.txt)"
#endif

#include <gtest/gtest.h>

#include <QByteArray>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include "report_database.h"

namespace ctb_host_render {

struct Outcome {
    int status = -1;  // -1: it crashed or did not finish
    QString errors;
};

// `ctb-host render <arguments>` in the C locale (figures as "1,250.00") without a screen.
inline Outcome render(const QStringList& arguments) {
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C"));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    process.setProcessEnvironment(env);
    process.start(QStringLiteral(CTB_HOST_BINARY), QStringList{"render"} + arguments);
    Outcome run;
    if (!process.waitForFinished(120000)) return run;
    run.status = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.errors = QString::fromUtf8(process.readAllStandardError());
    return run;
}

// A file's contents; empty when it does not open.
inline QByteArray fileBytes(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    return file.readAll();
}

inline QString fileText(const QString& path) { return QString::fromUtf8(fileBytes(path)); }

// `db`: the suite database's file, the income statement's fixture unless a test names another;
// `out`: an empty folder for the files, removed after the test.
class RenderTest : public ::testing::Test {
protected:
    RenderTest() : RenderTest(incomeStatementDatabase()) {}
    explicit RenderTest(const ReportDatabase& database)
        : db(QString::fromStdString(database.path())) {}
    const QString db;
    QTemporaryDir out;
};

}  // namespace ctb_host_render
