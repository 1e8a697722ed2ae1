#include "batch_render_command.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <iostream>

#include "host/ctbreports.h"
#include "host_startup.h"
#include "host_text.h"

namespace {

void say(const QString& line) { std::cerr << "ctb-host: " << line.toStdString() << '\n'; }

}  // namespace

QString BatchRenderCommand::parse(const QStringList& arguments, Options& options, int language) {
    using namespace host_text;
    options = Options{};
    options.language = language;
    auto text = [&](const HostText& t) { return t.in(options.language); };
    for (int i = 0; i < arguments.size(); ++i) {
        const QString& arg = arguments[i];
        auto value = [&](QString& out) -> bool {
            if (i + 1 >= arguments.size()) return false;
            out = arguments[++i];
            return true;
        };
        QString v;
        if (arg == QLatin1String("--db")) {
            if (!value(options.database)) return text(kDbNeedsFile);
        } else if (arg == QLatin1String("--company")) {
            if (!value(v)) return text(kCompanyNeedsCode);
            for (const QString& part : v.split(QLatin1Char(','))) {
                bool ok = false;
                const int code = part.trimmed().toInt(&ok);
                if (!ok || code <= 0) return text(kBadCompany).arg(part);
                options.companies.push_back(code);
            }
        } else if (arg == QLatin1String("--date")) {
            if (!value(v)) return text(kDateNeedsDate);
            for (const QString& part : v.split(QLatin1Char(','))) {
                const QString date = part.trimmed();
                if (!QDate::fromString(date, QStringLiteral("yyyy-MM-dd")).isValid())
                    return text(kBadDate).arg(part);
                options.dates << date;
            }
        } else if (arg == QLatin1String("--cost-objects")) {
            options.costObjects = true;
        } else if (arg == QLatin1String("--language")) {
            if (!value(v)) return text(kNeedsValue).arg(arg);
            bool ok = false;
            const int asked = v.toInt(&ok);
            if (!ok || asked < 1 || asked > 3) return text(kBadLanguage).arg(v);
            options.language = asked;
        } else if (arg.startsWith(QLatin1String("--language="))) {
            continue;  // read, with its value checked, before the other options
        } else if (arg == QLatin1String("--pdf") || arg == QLatin1String("--txt") ||
                   arg == QLatin1String("--xlsx")) {
            if (!options.format.isEmpty()) return text(kOneFormat);
            options.format = arg.mid(2);
            if (!value(options.pattern) || options.pattern.isEmpty())
                return text(kNeedsPattern).arg(arg);
        } else if (arg.startsWith(QLatin1Char('-'))) {
            return text(kUnknownOption).arg(arg);
        } else {
            options.reports << arg.toUpper();
        }
    }
    if (options.reports.isEmpty()) return text(kNoReport);
    if (options.database.isEmpty()) return text(kMissing).arg(QStringLiteral("--db"));
    if (options.companies.empty()) return text(kMissing).arg(QStringLiteral("--company"));
    if (options.dates.isEmpty()) return text(kMissing).arg(QStringLiteral("--date"));
    if (options.format.isEmpty()) return text(kMissingFormat);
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
    if (names.size() != combinations) return text(kSameFile);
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
    using namespace host_text;
    HostStartup startup(options.language);
    if (QString error = startup.open(options.database, false); !error.isEmpty()) {
        say(error);
        return 1;
    }
    SuiteConnection& connection = startup.connection();
    ModuleLibrary& module = startup.module();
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
                say(kRenderStep.in(options.language)
                        .arg(done)
                        .arg(total)
                        .arg(report)
                        .arg(company)
                        .arg(date, file));
                const QString folder = QFileInfo(file).absolutePath();
                if (!QDir().mkpath(folder)) {
                    say(kFolderFailed.in(options.language).arg(folder));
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
                say(kRenderFailed.in(options.language).arg(report).arg(company).arg(date, message));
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
