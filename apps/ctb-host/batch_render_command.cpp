/*
 * Turns the arguments after render into Options, then renders each report, company and date
 * combination through the loaded module. parse fills Options in one pass and rejects malformed or
 * repeated values. It then checks that every required option is present and that the expanded file
 * names never collide; fileName does the placeholder substitution that both parse and run rely on.
 * run opens the database through HostStartup, syncs the session, walks the same report, company
 * and date order, and calls module.render once per combination with one file per requested format.
 */
#include "batch_render_command.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <iostream>
#include <map>

#include "host/ctbreports.h"
#include "host_startup.h"
#include "host_text.h"

namespace {

// All progress lines and errors of the command go to standard error with the program's prefix,
// leaving standard output free; toStdString converts the text to UTF-8.
void say(const QString& line) { std::cerr << "ctb-host: " << line.toStdString() << '\n'; }

}  // namespace

QString BatchRenderCommand::parse(const QStringList& arguments, Options& options, int language) {
    using namespace host_text;
    // Resetting first means a failed parse never leaves values from an earlier call behind; the
    // language passed in survives because it is set again right after the reset.
    options = Options{};
    options.language = language;
    // Every error below is looked up in options.language, which starts as the line's language and
    // changes if a --language value is met.
    auto text = [&](const HostText& t) { return t.in(options.language); };
    for (int i = 0; i < arguments.size(); ++i) {
        const QString& arg = arguments[i];
        // Takes the next argument as this option's value by advancing i, so the main loop does not
        // see it again; false when the option is last on the line, e.g. "render CTB003 --db" ends
        // with kDbNeedsFile.
        auto value = [&](QString& out) -> bool {
            if (i + 1 >= arguments.size()) return false;
            out = arguments[++i];
            return true;
        };
        QString v;
        // A repeated --db simply replaces the earlier file.
        if (arg == QLatin1String("--db")) {
            if (!value(options.database)) return text(kDbNeedsFile);
        } else if (arg == QLatin1String("--company")) {
            if (!value(v)) return text(kCompanyNeedsCode);
            // Each comma part is trimmed and must be a positive integer, so "1, 2" adds 1 and 2,
            // while "1,,2" fails on the empty part because toInt of an empty string is not ok;
            // repeated --company options keep adding codes.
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
                // The format check also checks the calendar, so a day past the month's end, such
                // as the 30th of February, is refused; the trimmed text is kept as typed.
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
            // The same 1 to 3 range that HostOptions checks, so a line accepted there is not
            // refused here for its language.
            if (!ok || asked < 1 || asked > 3) return text(kBadLanguage).arg(v);
            options.language = asked;
        } else if (arg.startsWith(QLatin1String("--language="))) {
            continue;  // read, with its value checked, before the other options
        } else if (arg == QLatin1String("--pdf") || arg == QLatin1String("--txt") ||
                   arg == QLatin1String("--xlsx")) {
            // The format is the option without its two dashes, e.g. "--xlsx" gives "xlsx", the
            // name handed to the module.
            const QString format = arg.mid(2);
            // A second use of the same format is refused before its pattern is read.
            for (const Options::Output& given : options.outputs)
                if (given.format == format) return text(kFormatTwice).arg(arg);
            Options::Output output{format, {}};
            // An empty pattern, as in --pdf "", is refused like a missing one.
            if (!value(output.pattern) || output.pattern.isEmpty())
                return text(kNeedsPattern).arg(arg);
            options.outputs.push_back(output);
        } else if (arg.startsWith(QLatin1Char('-'))) {
            return text(kUnknownOption).arg(arg);
        } else {
            // Everything else is a report code, upper-cased so "ctb003" and "CTB003" name the same
            // report; a repeated report later fails the file check below.
            options.reports << arg.toUpper();
        }
    }
    // The checks run in this order, so with several things missing the message names the first of
    // reports, --db, --company, --date and formats.
    if (options.reports.isEmpty()) return text(kNoReport);
    if (options.database.isEmpty()) return text(kMissing).arg(QStringLiteral("--db"));
    if (options.companies.empty()) return text(kMissing).arg(QStringLiteral("--company"));
    if (options.dates.isEmpty()) return text(kMissing).arg(QStringLiteral("--date"));
    if (options.outputs.empty()) return text(kMissingFormat);
    // Every file is written once: each combination needs a file of its own in every format, and
    // no two formats may share one.
    std::map<QString, QString> owner;  // absolute file -> the option whose pattern names it
    // Example: --pdf out/{report}.pdf with --company 1,2 gives both companies the same
    // out/CTB003.pdf; the second emplace finds it under the same option and parse returns
    // kSameFile.
    for (const Options::Output& output : options.outputs) {
        const QString option = QStringLiteral("--") + output.format;
        for (const QString& report : options.reports)
            for (int company : options.companies)
                for (const QString& date : options.dates) {
                    // Names are made absolute so that "a.pdf" and "./a.pdf" are seen as the same
                    // file.
                    const QString name = QFileInfo(fileName(output.pattern, report, company, date))
                                             .absoluteFilePath();
                    const auto [it, added] = owner.emplace(name, option);
                    if (added) continue;
                    // The same option owning the name means two combinations of one format
                    // collide, e.g. "--company 1,1" with any pattern.
                    if (it->second == option) return text(kSameFile);
                    // Otherwise two formats would write one file; the message names the option
                    // that claimed it first, the later one and the absolute file.
                    return text(kSameFileTwoFormats).arg(it->second, option, name);
                }
    }
    // An empty string is the success signal that HostOptions::parse tests for.
    return {};
}

// Replaces every occurrence of each placeholder; a pattern with none returns unchanged, so all
// combinations share one name, which parse refuses when there is more than one combination.
QString BatchRenderCommand::fileName(const QString& pattern, const QString& report, int company,
                                     const QString& date) {
    QString name = pattern;
    name.replace(QLatin1String("{report}"), report);
    name.replace(QLatin1String("{company}"), QString::number(company));
    name.replace(QLatin1String("{date}"), date);
    return name;
}

// Expects options that passed parse: formats[0] below relies on there being at least one output.
int BatchRenderCommand::run(const Options& options) {
    using namespace host_text;
    HostStartup startup(options.language);
    // false skips the default-company check; the companies to render come from --company instead.
    if (QString error = startup.open(options.database, false); !error.isEmpty()) {
        say(error);
        return 1;
    }
    SuiteConnection& connection = startup.connection();
    ModuleLibrary& module = startup.module();
    // The session rows are written in the run's language before dbSync; if writing them fails,
    // dbSync is not attempted and the run ends with status 1.
    QString error = connection.writeSessionRows(options.language);
    if (error.isEmpty()) error = module.dbSync(connection.handle());
    if (!error.isEmpty()) {
        say(QStringLiteral("DBSync: %1").arg(error));
        return 1;
    }

    // total counts files, not module calls: 2 reports x 1 company x 3 dates x 2 formats gives 12
    // progress lines, numbered 1 to 12 by done.
    const int total = static_cast<int>(options.reports.size() * options.companies.size() *
                                       options.dates.size() * options.outputs.size());
    int done = 0;
    int status = 0;
    for (const QString& report : options.reports) {
        for (int company : options.companies) {
            for (const QString& date : options.dates) {
                // One run of the statement for every format: a progress line per file first.
                std::vector<QByteArray> formats, files;
                for (const Options::Output& output : options.outputs) {
                    ++done;
                    const QString file = fileName(output.pattern, report, company, date);
                    say(kRenderStep.in(options.language)
                            .arg(done)
                            .arg(total)
                            .arg(report)
                            .arg(company)
                            .arg(date, file));
                    const QString folder = QFileInfo(file).absolutePath();
                    // mkpath succeeds on an existing folder; a failure stops the whole run with
                    // status 1 before the module is called for this combination.
                    if (!QDir().mkpath(folder)) {
                        say(kFolderFailed.in(options.language).arg(folder));
                        return 1;
                    }
                    // The UTF-8 buffers are stored so that the const char pointers taken below
                    // stay valid until render returns; pointers are taken only after both vectors
                    // are complete.
                    formats.push_back(output.format.toUtf8());
                    files.push_back(file.toUtf8());
                }
                std::vector<ctb_render_output> more;
                // The first format goes in the request's own fields; the rest, from index 1 on, go
                // in more.
                for (std::size_t i = 1; i < formats.size(); ++i)
                    more.push_back({formats[i].constData(), files[i].constData()});
                const QByteArray reportText = report.toUtf8();
                const QByteArray dateText = date.toUtf8();
                // With a single format more is empty and the request gets a null list with a count
                // of 0.
                const ctb_render_request request{reportText.constData(),
                                                 company,
                                                 dateText.constData(),
                                                 options.costObjects ? 1 : 0,
                                                 formats[0].constData(),
                                                 files[0].constData(),
                                                 more.empty() ? nullptr : more.data(),
                                                 more.size()};
                QString message;
                const int result = module.render(request, message);
                // A written combination moves straight on to the next one.
                if (result == CTB_RENDER_WRITTEN) continue;
                say(kRenderFailed.in(options.language).arg(report).arg(company).arg(date, message));
                // No data is remembered as status 3 and rendering continues; a later success does
                // not reset it.
                if (result == CTB_RENDER_NO_DATA) {
                    status = 3;
                    continue;
                }
                // Any other result ends the run at once with 1, even if an earlier combination had
                // already set status 3.
                return 1;
            }
        }
    }
    // 0 when every file was written, 3 when at least one combination had no data.
    return status;
}
