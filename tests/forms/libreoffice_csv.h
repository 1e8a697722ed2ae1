#pragma once

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QStringList>
#include <QUrl>
#include <map>
#include <vector>

// Opens a workbook in LibreOffice without a window and returns its first sheet as CSV lines,
// the cells as LibreOffice shows them (C locale: '.' decimals), or an empty list when it could
// not. hasLibreOffice() tells whether it is installed. `workDir` holds the converted file and
// a private LibreOffice profile, so runs at the same time do not meet.
inline bool hasLibreOffice() { return !QStandardPaths::findExecutable("soffice").isEmpty(); }

inline QStringList libreOfficeCsv(const QString& workbook, const QString& workDir) {
    QProcess soffice;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("LANG", "C.UTF-8");
    env.insert("LC_ALL", "C.UTF-8");
    soffice.setProcessEnvironment(env);
    soffice.setWorkingDirectory(workDir);
    // Comma-separated, double quotes, UTF-8, cells as shown.
    soffice.start("soffice",
                  {"-env:UserInstallation=" + QUrl::fromLocalFile(workDir + "/profile").toString(),
                   "--headless", "--convert-to",
                   "csv:Text - txt - csv (StarCalc):44,34,76,1,,0,false,true,true", "--outdir",
                   workDir, workbook});
    if (!soffice.waitForFinished(180000) || soffice.exitCode() != 0) return {};
    QFile csv(QDir(workDir).filePath(QFileInfo(workbook).completeBaseName() + ".csv"));
    if (!csv.open(QIODevice::ReadOnly)) return {};
    return QString::fromUtf8(csv.readAll()).split('\n', Qt::SkipEmptyParts);
}

// Every sheet of a workbook as LibreOffice shows it, by sheet name, each line split into its
// cells; empty when it could not.
inline std::map<QString, std::vector<QStringList>> libreOfficeSheets(const QString& workbook,
                                                                     const QString& workDir) {
    std::map<QString, std::vector<QStringList>> sheets;
    QProcess soffice;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("LANG", "C.UTF-8");
    env.insert("LC_ALL", "C.UTF-8");
    soffice.setProcessEnvironment(env);
    soffice.setWorkingDirectory(workDir);
    // As above, and every sheet into a file of its own ("<name>-<sheet>.csv").
    soffice.start("soffice",
                  {"-env:UserInstallation=" + QUrl::fromLocalFile(workDir + "/profile").toString(),
                   "--headless", "--convert-to",
                   "csv:Text - txt - csv (StarCalc):44,34,76,1,,0,false,true,true,"
                   "false,false,-1",
                   "--outdir", workDir, workbook});
    if (!soffice.waitForFinished(180000) || soffice.exitCode() != 0) return sheets;
    const QString prefix = QFileInfo(workbook).completeBaseName() + "-";
    for (const QFileInfo& file : QDir(workDir).entryInfoList({prefix + "*.csv"}, QDir::Files)) {
        QFile csv(file.filePath());
        if (!csv.open(QIODevice::ReadOnly)) continue;
        std::vector<QStringList>& rows = sheets[file.completeBaseName().mid(prefix.size())];
        for (const QString& line :
             QString::fromUtf8(csv.readAll()).split('\n', Qt::SkipEmptyParts)) {
            QStringList cells;
            QString cell;
            bool quoted = false;
            for (qsizetype i = 0; i < line.size(); ++i) {
                const QChar c = line[i];
                if (quoted && c == '"' && i + 1 < line.size() && line[i + 1] == '"') {
                    cell += '"';
                    ++i;
                } else if (c == '"') {
                    quoted = !quoted;
                } else if (c == ',' && !quoted) {
                    cells << cell;
                    cell.clear();
                } else {
                    cell += c;
                }
            }
            cells << cell;
            rows.push_back(cells);
        }
    }
    return sheets;
}
