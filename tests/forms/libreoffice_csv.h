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

inline bool hasLibreOffice() { return !QStandardPaths::findExecutable("soffice").isEmpty(); }

// Converts `workbook` with LibreOffice's CSV filter and `options`, without a window; false when
// it did not finish or failed. `workDir` holds the converted files and a private LibreOffice
// profile, so runs at the same time do not meet.
inline bool convertWithLibreOffice(const QString& workbook, const QString& workDir,
                                   const QString& options) {
    QProcess soffice;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("LANG", "C.UTF-8");
    env.insert("LC_ALL", "C.UTF-8");
    soffice.setProcessEnvironment(env);
    soffice.setWorkingDirectory(workDir);
    soffice.start("soffice",
                  {"-env:UserInstallation=" + QUrl::fromLocalFile(workDir + "/profile").toString(),
                   "--headless", "--convert-to", "csv:Text - txt - csv (StarCalc):" + options,
                   "--outdir", workDir, workbook});
    return soffice.waitForFinished(180000) && soffice.exitCode() == 0;
}

// Comma-separated, double quotes, UTF-8, cells as shown.
inline const char* const kLibreOfficeCsvOptions = "44,34,76,1,,0,false,true,true";

// A workbook's first sheet as CSV lines, the cells as LibreOffice shows them (C locale: '.'
// decimals), or an empty list when it could not.
inline QStringList libreOfficeCsv(const QString& workbook, const QString& workDir) {
    if (!convertWithLibreOffice(workbook, workDir, kLibreOfficeCsvOptions)) return {};
    QFile csv(QDir(workDir).filePath(QFileInfo(workbook).completeBaseName() + ".csv"));
    if (!csv.open(QIODevice::ReadOnly)) return {};
    return QString::fromUtf8(csv.readAll()).split('\n', Qt::SkipEmptyParts);
}

// Every sheet of a workbook as LibreOffice shows it, by sheet name, each line split into its
// cells; empty when it could not.
inline std::map<QString, std::vector<QStringList>> libreOfficeSheets(const QString& workbook,
                                                                     const QString& workDir) {
    std::map<QString, std::vector<QStringList>> sheets;
    // As above, and every sheet into a file of its own ("<name>-<sheet>.csv").
    if (!convertWithLibreOffice(workbook, workDir,
                                QString(kLibreOfficeCsvOptions) + ",false,false,-1"))
        return sheets;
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
