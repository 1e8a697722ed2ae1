#include "batch_render_command.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <iostream>

#include "host/ctbreports.h"
#include "module_library.h"
#include "suite_connection.h"

const char* const BatchRenderCommand::kUsage =
    "usage: ctb-host render REPORT... --db FILE --company N[,N...] --date YYYY-MM-DD[,...]\n"
    "                [--cost-objects] [--language 1|2|3] (--pdf | --txt | --xlsx) PATTERN\n"
    "  REPORT: CTB003, CTB004. PATTERN may hold {report}, {company} and {date}\n"
    "  (e.g. pack/{report}-{company}-{date}.pdf).\n";

namespace {

void say(const QString& line) { std::cerr << "ctb-host: " << line.toStdString() << '\n'; }

}  // namespace

QString BatchRenderCommand::parse(const QStringList& arguments, Options& options) {
    options = Options{};
    for (int i = 0; i < arguments.size(); ++i) {
        const QString& arg = arguments[i];
        auto value = [&](QString& out) -> bool {
            if (i + 1 >= arguments.size()) return false;
            out = arguments[++i];
            return true;
        };
        QString v;
        if (arg == QLatin1String("--db")) {
            if (!value(options.database)) return QStringLiteral("--db needs a file");
        } else if (arg == QLatin1String("--company")) {
            if (!value(v)) return QStringLiteral("--company needs a code");
            for (const QString& part : v.split(QLatin1Char(','))) {
                bool ok = false;
                const int code = part.trimmed().toInt(&ok);
                if (!ok || code <= 0) return QStringLiteral("invalid company code: %1").arg(part);
                options.companies.push_back(code);
            }
        } else if (arg == QLatin1String("--date")) {
            if (!value(v)) return QStringLiteral("--date needs a date");
            for (const QString& part : v.split(QLatin1Char(','))) {
                const QString date = part.trimmed();
                if (!QDate::fromString(date, QStringLiteral("yyyy-MM-dd")).isValid())
                    return QStringLiteral("invalid date (YYYY-MM-DD): %1").arg(part);
                options.dates << date;
            }
        } else if (arg == QLatin1String("--cost-objects")) {
            options.costObjects = true;
        } else if (arg == QLatin1String("--language")) {
            if (!value(v)) return QStringLiteral("--language needs 1, 2 or 3");
            bool ok = false;
            options.language = v.toInt(&ok);
            if (!ok || options.language < 1 || options.language > 3)
                return QStringLiteral("invalid language: %1 (1, 2 or 3)").arg(v);
        } else if (arg == QLatin1String("--pdf") || arg == QLatin1String("--txt") ||
                   arg == QLatin1String("--xlsx")) {
            if (!options.format.isEmpty()) return QStringLiteral("one output format only");
            options.format = arg.mid(2);
            if (!value(options.pattern) || options.pattern.isEmpty())
                return QStringLiteral("%1 needs a file name pattern").arg(arg);
        } else if (arg.startsWith(QLatin1Char('-'))) {
            return QStringLiteral("unknown option: %1").arg(arg);
        } else {
            options.reports << arg.toUpper();
        }
    }
    if (options.reports.isEmpty()) return QStringLiteral("no report given");
    if (options.database.isEmpty()) return QStringLiteral("--db is missing");
    if (options.companies.empty()) return QStringLiteral("--company is missing");
    if (options.dates.isEmpty()) return QStringLiteral("--date is missing");
    if (options.format.isEmpty()) return QStringLiteral("--pdf, --txt or --xlsx is missing");
    // Every combination needs a file of its own.
    QSet<QString> names;
    int combinations = 0;
    for (const QString& report : options.reports)
        for (int company : options.companies)
            for (const QString& date : options.dates) {
                ++combinations;
                names.insert(
                    QFileInfo(fileName(options.pattern, report, company, date)).absoluteFilePath());
            }
    if (names.size() != combinations)
        return QStringLiteral(
            "PATTERN gives several combinations the same file: use {report}, {company} and "
            "{date}");
    return {};
}

QString BatchRenderCommand::fileName(const QString& pattern, const QString& report, int company,
                                     const QString& date) {
    QString name = pattern;
    name.replace(QLatin1String("{report}"), report);
    name.replace(QLatin1String("{company}"), QString::number(company));
    name.replace(QLatin1String("{date}"), date);
    return name;
}

int BatchRenderCommand::run(const Options& options) {
    if (!QFileInfo::exists(options.database)) {
        say(QString::fromUtf8("Banco de dados não encontrado: %1").arg(options.database));
        return 1;
    }
    const std::string databasePath =
        QFile::encodeName(QFileInfo(options.database).absoluteFilePath()).toStdString();
    SuiteConnection::Login login;
    if (QString error =
            SuiteConnection::readLogin(SuiteConnection::settingsPathFor(databasePath), login);
        !error.isEmpty()) {
        say(error);
        return 1;
    }
    SuiteConnection connection;
    if (QString error = connection.open(databasePath, login); !error.isEmpty()) {
        say(QString::fromUtf8("Não foi possível abrir %1: %2").arg(options.database, error));
        return 1;
    }
    ModuleLibrary module;
    if (QString error = module.load(QCoreApplication::applicationDirPath()); !error.isEmpty()) {
        say(QString::fromUtf8("Não foi possível carregar o módulo de relatórios: %1").arg(error));
        return 1;
    }
    QString error = connection.writeSessionRows(options.language);
    if (error.isEmpty()) error = module.dbSync(connection.handle());
    if (!error.isEmpty()) {
        say(QStringLiteral("DBSync: %1").arg(error));
        return 1;
    }

    const int total =
        static_cast<int>(options.reports.size() * options.companies.size() * options.dates.size());
    int done = 0;
    int status = 0;
    for (const QString& report : options.reports) {
        for (int company : options.companies) {
            for (const QString& date : options.dates) {
                ++done;
                const QString file = fileName(options.pattern, report, company, date);
                say(QStringLiteral("[%1/%2] %3 empresa %4 %5 -> %6")
                        .arg(done)
                        .arg(total)
                        .arg(report)
                        .arg(company)
                        .arg(date, file));
                const QString folder = QFileInfo(file).absolutePath();
                if (!QDir().mkpath(folder)) {
                    say(QString::fromUtf8("Não foi possível criar a pasta %1").arg(folder));
                    return 1;
                }
                const QByteArray reportText = report.toUtf8();
                const QByteArray dateText = date.toUtf8();
                const QByteArray formatText = options.format.toUtf8();
                const QByteArray fileText = file.toUtf8();
                ctb_render_request request{reportText.constData(), company,
                                           dateText.constData(),   options.costObjects ? 1 : 0,
                                           formatText.constData(), fileText.constData()};
                QString message;
                const int result = module.render(request, message);
                if (result == CTB_RENDER_WRITTEN) continue;
                say(QStringLiteral("%1 empresa %2 %3: %4")
                        .arg(report)
                        .arg(company)
                        .arg(date, message));
                if (result == CTB_RENDER_NO_DATA) {
                    status = 3;
                    continue;
                }
                return 1;
            }
        }
    }
    return status;
}

int BatchRenderCommand::main(const QStringList& arguments) {
    Options options;
    if (const QString error = parse(arguments, options); !error.isEmpty()) {
        say(error);
        std::cerr << kUsage;
        return 1;
    }
    return run(options);
}
