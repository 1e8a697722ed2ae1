#pragma once

#include <QString>
#include <QStringList>
#include <vector>

// ctb-host render REPORT... --db FILE --company N[,N...] --date YYYY-MM-DD[,...]
//                [--cost-objects] [--language 1|2|3] [--pdf PATTERN] [--txt PATTERN]
//                [--xlsx PATTERN]
//
// Renders every report x company x date without a window through the module's batch entry,
// logged in as ctb-host logs in (the settings file beside the database), in every format asked
// (at least one, each at most once): one file per format, the statement run once for all of
// them. PATTERN names the files with {report}, {company} and {date}; folders in it are created.
// Exit status: 0 every file written; 3 a combination had no data (the others still rendered); 1
// any other failure (the run stops there; files already written stay, none is left
// half-written).
class BatchRenderCommand {
public:
    struct Options {
        QStringList reports;
        QString database;
        std::vector<int> companies;
        QStringList dates;  // YYYY-MM-DD
        bool costObjects = false;
        int language = 1;
        struct Output {
            QString format;  // "pdf", "txt", "xlsx"
            QString pattern;
        };
        std::vector<Output> outputs;  // in the order given
    };

    // Reads the arguments after "render". Empty on success, else what is wrong, in `language`
    // (the one the whole line asks for, read first so that every error speaks it).
    static QString parse(const QStringList& arguments, Options& options, int language = 1);
    // The file of one combination.
    static QString fileName(const QString& pattern, const QString& report, int company,
                            const QString& date);
    // Runs the command; returns the exit status. Messages go to standard error. The command
    // line itself is read by HostOptions (help, language, usage errors).
    static int run(const Options& options);
};
