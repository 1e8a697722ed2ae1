// ctb-sql: a command-line shell over the engine, in the suite server's dialect.
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "demo/demo_database.h"
#include "demo/progress_line.h"
#include "engine/database_error.h"
#include "engine/date_time.h"
#include "engine/driver.h"
#include "engine/name_compare.h"
#include "engine/private_file.h"
#include "engine/session.h"
#include "script_reader.h"
#include "sql_shell.h"
#include "suite/empty_database.h"
#include "suite/settings_file.h"

namespace {

// usage prints this on standard error; --help prints it, with kHelp, on standard output.
const char* const kUsage =
    "usage: ctb-sql DBFILE [--user NAME --password-file FILE] [-c STATEMENTS] [BINDS]\n"
    "       ctb-sql --scratch DBFILE [-c STATEMENTS] [BINDS]\n"
    "       ctb-sql --create-demo FILE [--scale N] [--seed S]\n"
    "       ctb-sql --create-suite FILE [--user NAME]\n"
    "       ctb-sql --help\n";

const char* const kHelp =
    "Runs statements of the suite server's dialect on a database file and prints their rows:\n"
    "the column names, then one line per row, fields separated by tabs. Without -c the\n"
    "statements come from standard input and run as they are read: ';' ends a statement, a\n"
    "line holding only '/' ends a BEGIN ... END; block. On a suite database ctb-sql logs in\n"
    "with the settings file beside it (DBFILE's name with the extension .settings).\n"
    "\n"
    "Options:\n"
    "  -c STATEMENTS            run these statements (';' between them), not standard input\n"
    "  --user NAME              log in as NAME instead of the settings file's login\n"
    "  --password-file FILE     the password for --user: the first line of FILE\n"
    "  --scratch                a scratch database without login, created when DBFILE does\n"
    "                           not exist (otherwise DBFILE must exist)\n"
    "  --param NAME=TEXT        bind :NAME to a text\n"
    "  --num NAME=NUMBER        bind :NAME to a decimal number (digits, '.', an exponent)\n"
    "  --date NAME=YYYY-MM-DD[THH:MM:SS]\n"
    "                           bind :NAME to a date\n"
    "  --create-demo FILE       create a demo suite database and its settings file\n"
    "  --scale N                with --create-demo: size of the data, 1 to 1000 (default 1)\n"
    "  --seed S                 with --create-demo: seed of the data (default 1)\n"
    "  --create-suite FILE      create an empty suite database, one login (--user NAME, default\n"
    "                           ADMIN) and its settings file\n"
    "  -h, --help               show this help\n"
    "\n"
    "Exit status: 0 done, 1 a statement, the database or the output failed, 2 wrong usage.\n";

// Exit status 2, the help's "wrong usage".
int usage() {
    std::cerr << kUsage;
    return 2;
}

// Same status as usage, but with a message instead of the usage lines.
int refuse(const std::string& message) {
    std::cerr << "ctb-sql: " << message << "\n";
    return 2;
}

// Exit status 1: a failure of the database, a statement or the output, not of the command line.
int fail(const std::string& message) {
    std::cerr << "ctb-sql: " << message << "\n";
    return 1;
}

// Accepts plain decimal digits only, at most 20 of them, the length of the largest unsigned long
// long; strtoull reports overflow through errno. With max 1000, "1000" passes, while "1001", "+5"
// and "" fail.
bool parseWhole(const std::string& text, unsigned long long max, unsigned long long& value) {
    if (text.empty() || text.size() > 20) return false;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
    }
    errno = 0;
    value = std::strtoull(text.c_str(), nullptr, 10);
    return errno == 0 && value <= max;
}

// ctb-sql --create-demo FILE [--scale N] [--seed S]: a demo suite database and its settings.
int createDemo(int argc, char** argv) {
    std::string file;
    unsigned long long scale = 1;
    unsigned long long seed = 1;
    // Arguments start at 2, after "--create-demo"; the options and the file may come in any order.
    for (int i = 2; i < argc; ++i) {
        const std::string arg = argv[i];
        if ((arg == "--scale" || arg == "--seed") && i + 1 < argc) {
            const std::string value = argv[++i];
            // The scale is limited to 1000; the seed only by the type's range.
            const bool ok =
                arg == "--scale" ? parseWhole(value, 1000, scale) : parseWhole(value, ~0ULL, seed);
            // A scale of 0 passes parseWhole but is refused here.
            if (!ok || (arg == "--scale" && scale < 1)) {
                std::cerr << "ctb-sql: invalid value for " << arg << ": " << value << "\n";
                return 2;
            }
        } else if (file.empty() && !arg.empty() && arg[0] != '-') {
            file = arg;
        } else {
            return usage();
        }
    }
    if (file.empty()) return usage();
    try {
        // The progress line redraws in place only when standard error is a terminal.
        demo::ProgressLine line(std::cerr, "Creating the demo database", isatty(STDERR_FILENO));
        // The unsigned scale fits in an int, as it is at most 1000.
        demo::createDemoDatabase(file, static_cast<int>(scale), seed,
                                 [&line](double f) { line.update(f); });
        line.finish();
    } catch (const std::exception& e) {
        // Any exception while creating exits with status 1 after its message.
        std::cerr << e.what() << "\n";
        return 1;
    }
    // Tells where the logins went: the settings file beside the database.
    std::cout << "Demo database created: " << file << "\nLogins: " << suite::settingsPathFor(file)
              << "\n";
    return 0;
}

// ctb-sql --create-suite FILE [--user NAME]: an empty suite database, one login, its settings.
int createSuite(int argc, char** argv) {
    std::string file;
    // The login name used when --user is not given.
    std::string user = "ADMIN";
    for (int i = 2; i < argc; ++i) {
        const std::string arg = argv[i];
        // A --user with nothing after it falls through to usage.
        if (arg == "--user" && i + 1 < argc) {
            user = argv[++i];
        } else if (file.empty() && !arg.empty() && arg[0] != '-') {
            file = arg;
        } else {
            return usage();
        }
    }
    if (file.empty()) return usage();
    try {
        // Throws on failure; the message and status 1 follow in the catch below.
        const suite::Logins logins = suite::createEmptyDatabase(file, user);
        std::cout << "Suite database created: " << file << "\nLogin " << logins.user << ": "
                  << suite::settingsPathFor(file) << "\n";
    } catch (const std::exception& e) {
        std::cerr << e.what() << "\n";
        return 1;
    }
    return 0;
}

bool splitAssignment(const std::string& arg, std::string& name, std::string& value) {
    const auto eq = arg.find('=');
    // A missing '=' or an empty name, as in "=5", is refused. The value may be empty or contain
    // more '=' signs.
    if (eq == std::string::npos || eq == 0) return false;
    // Names are upper-cased, so --param a=x binds :A.
    name = engine::upperAscii(arg.substr(0, eq));
    value = arg.substr(eq + 1);
    return true;
}

// A decimal number as people write one: sign, digits, a point, an exponent. Not "nan", "inf"
// or hexadecimal, which the C library would take.
bool parseNumber(const std::string& text, double& value) {
    std::size_t i = 0;
    // Returns how many digits were consumed from i onward.
    auto digits = [&] {
        const std::size_t from = i;
        while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i;
        return i - from;
    };
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    // Digits before and after the point must together number at least one: "5.", ".5" and "-1.5e3"
    // pass, while "." and "e3" fail.
    std::size_t mantissa = digits();
    if (i < text.size() && text[i] == '.') {
        ++i;
        mantissa += digits();
    }
    if (mantissa == 0) return false;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
        // An exponent needs digits, so "1e" and "1e+" fail.
        if (digits() == 0) return false;
    }
    // Anything left over, such as in "1.5x" or "inf", fails.
    if (i != text.size()) return false;
    errno = 0;
    // The grammar is already checked, so strtod reads the whole text; a value out of range such as
    // "1e999" sets errno.
    value = std::strtod(text.c_str(), nullptr);
    return errno == 0;
}

// YYYY-MM-DD or YYYY-MM-DDTHH:MM:SS, every part in its range.
bool parseDate(const std::string& text, double& days) {
    // Reads width digits starting at offset at into out; returns false when the text is too short
    // or a character is not a digit.
    auto part = [&text](std::size_t at, std::size_t width, int& out) {
        if (at + width > text.size()) return false;
        out = 0;
        for (std::size_t i = at; i < at + width; ++i) {
            if (text[i] < '0' || text[i] > '9') return false;
            out = out * 10 + (text[i] - '0');
        }
        return true;
    };
    int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0;
    // Only the two full lengths, 10 or 19 characters, are accepted.
    if (text.size() != 10 && text.size() != 19) return false;
    if (!part(0, 4, y) || text[4] != '-' || !part(5, 2, mo) || text[7] != '-' || !part(8, 2, d))
        return false;
    // The long form needs 'T' between date and time, and ':' between the time's parts.
    if (text.size() == 19 && (text[10] != 'T' || !part(11, 2, h) || text[13] != ':' ||
                              !part(14, 2, mi) || text[16] != ':' || !part(17, 2, s)))
        return false;
    // Year 0 is refused. Month and day are checked together by isValidDate, so a day past the
    // month's end fails. The time parts need only upper limits, as digits cannot make them
    // negative.
    if (y < 1 || !engine::DateTime::isValidDate(y, mo, d) || h > 23 || mi > 59 || s > 59)
        return false;
    // Stored as the engine's day-based value that fromDateTime takes.
    days = engine::DateTime::fromCivil({y, mo, d, h, mi, s, 0});
    return true;
}

// The first line of a password file; empty with `problem` set when it cannot be read.
std::string readFileFirstLine(const std::string& path, std::string& problem) {
    std::error_code error;
    // A folder is reported before the permission check and before any read.
    if (std::filesystem::is_directory(path, error)) {
        problem = "the password file " + path + " is a folder";
        return {};
    }
    // A password others can read is no secret: refused, as the settings files are.
    if (engine::PrivateFile::refusal(path)) {
        problem = "the password file " + path +
                  " may be read by other users and is not used: restrict it to its owner with "
                  "chmod 600 " +
                  path;
        return {};
    }
    std::ifstream in(path);
    if (!in) {
        // errno from the failed open gives the reason text.
        problem = "cannot read the password file " + path + ": " + std::strerror(errno);
        return {};
    }
    std::string line;
    std::getline(in, line);
    // Drops a trailing carriage return, so a file with CRLF line ends gives the same password.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // An empty file gives an empty password with no problem set.
    return line;
}

// What is wrong with a settings file, in words for the user; empty when nothing is.
std::string settingsProblem(const std::string& path, const suite::SettingsRead& read) {
    using P = suite::SettingsRead::Problem;
    // Each reading problem gives its own message; for OpenToOthers, reason already holds the whole
    // message.
    switch (read.problem) {
        case P::None:
            break;
        case P::Missing:
            return "the settings file " + path + " is missing";
        case P::Folder:
            return "the settings file " + path + " is a folder, not a file";
        case P::Unreadable:
            return "cannot read the settings file " + path + ": " + read.reason;
        case P::Empty:
            return "the settings file " + path + " is empty (it needs USER NAME= and PASSWORD=)";
        case P::MalformedLine:
            return "the settings file " + path + " has a malformed line " +
                   std::to_string(read.line) + " (expected NAME=VALUE)";
        case P::OpenToOthers:
            return read.reason;
    }
    // Even a file read without trouble needs both a non-empty USER NAME and a non-empty PASSWORD.
    for (const char* name : {"USER NAME", "PASSWORD"})
        if (read.values.valueOr(name, "").empty())
            return "the settings file " + path + " has no " + name + "= line";
    return {};
}

// Filled by parseOptions, then read by connectParams and main.
struct Options {
    std::string dbFile;
    std::string user;
    std::string passwordFile;
    std::string statements;
    // Tells a -c with empty text apart from no -c at all, which reads standard input instead.
    bool haveStatements = false;
    bool scratch = false;
    // Bind values already typed by --param, --num or --date, in command-line order.
    std::vector<engine::BoundParam> params;
};

// Reads the options; 0 to go on, else the exit status (help shown, or a usage error told).
int parseOptions(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // Takes the next argument as this option's value and moves i past it; returns false when
        // none is left.
        const auto value = [&](std::string& out) {
            if (i + 1 >= argc) return false;
            out = argv[++i];
            return true;
        };
        std::string text, name, bound;
        if (arg == "-h" || arg == "--help") {
            std::cout << kUsage << "\n" << kHelp;
            // -1 means help was shown and the program ends with 0; a failed write to standard
            // output gives 1.
            return std::cout.flush() ? -1 : 1;
        } else if (arg == "--user" || arg == "--password-file" || arg == "-c" || arg == "--param" ||
                   arg == "--num" || arg == "--date") {
            // All six of these options take the next argument; a missing value gives status 2.
            if (!value(text)) return refuse(arg + " needs a value");
            if (arg == "--user") {
                o.user = text;
            } else if (arg == "--password-file") {
                o.passwordFile = text;
            } else if (arg == "-c") {
                o.statements = text;
                o.haveStatements = true;
            } else if (!splitAssignment(text, name, bound)) {
                return refuse(arg + " takes NAME=VALUE: " + text);
            } else if (arg == "--param") {
                o.params.push_back({name, engine::Value::fromText(bound)});
            } else if (arg == "--num") {
                double number = 0;
                if (!parseNumber(bound, number)) return refuse("not a number: " + bound);
                o.params.push_back({name, engine::Value::fromFloat(number)});
            } else {
                double days = 0;
                if (!parseDate(bound, days))
                    return refuse("not a date (YYYY-MM-DD[THH:MM:SS]): " + bound);
                o.params.push_back({name, engine::Value::fromDateTime(days)});
            }
        } else if (arg == "--scratch") {
            o.scratch = true;
        } else if (!arg.empty() && arg[0] == '-') {
            std::cerr << "ctb-sql: unknown option " << arg << "\n";
            return usage();
        } else if (o.dbFile.empty()) {
            o.dbFile = arg;
        } else {
            return usage();
        }
    }
    // These checks run after the loop, so the options may come in any order.
    if (o.dbFile.empty()) return usage();
    if (!o.passwordFile.empty() && o.user.empty())
        return refuse("--password-file goes with --user");
    if (o.scratch && !o.user.empty()) return refuse("a scratch database has no login (--user)");
    return 0;
}

// The connection parameters for the database: its login, or none for a scratch database.
// Empty `problem` on success.
engine::ParamList connectParams(const Options& o, std::string& problem) {
    engine::ParamList params;
    // SERVER NAME is the first parameter in every case, even when a problem is returned.
    params.add("SERVER NAME", o.dbFile);
    std::error_code error;
    const auto status = std::filesystem::status(o.dbFile, error);
    const bool exists = status.type() != std::filesystem::file_type::not_found;
    if (status.type() == std::filesystem::file_type::directory) {
        problem = o.dbFile + " is a folder, not a database file";
        return params;
    }
    // Without --scratch, a missing file is refused; with it, the file gets created.
    if (!exists && !o.scratch) {
        problem = "no database file " + o.dbFile +
                  " (--create-suite FILE creates a new suite database, --scratch a new scratch "
                  "database)";
        return params;
    }
    bool suiteDatabase = false;
    if (exists) {
        // Reading the file's schema can throw a DatabaseError, which becomes the problem.
        try {
            suiteDatabase =
                suite::inspectDatabaseFile(o.dbFile).kind == suite::SchemaInfo::Kind::Suite;
        } catch (const engine::DatabaseError& e) {
            problem = e.what();
            return params;
        }
    }
    // --scratch on an existing non-suite file also passes CREATE TRUE.
    if (o.scratch) {
        if (suiteDatabase) {
            problem =
                o.dbFile + " is a suite database, not a scratch database: leave out --scratch";
            return params;
        }
        params.add("CREATE", "TRUE");
        return params;
    }
    // --user skips the settings file, and without --password-file no PASSWORD is passed. A problem
    // from reading the password file is left in problem, and main stops on it.
    if (!o.user.empty()) {
        params.add("USER NAME", o.user);
        if (!o.passwordFile.empty())
            params.add("PASSWORD", readFileFirstLine(o.passwordFile, problem));
        return params;
    }
    const std::string settingsPath = suite::settingsPathFor(o.dbFile);
    const suite::SettingsRead settings = suite::readSettingsFile(settingsPath);
    // A non-suite file without settings is an earlier scratch database, so it connects with no
    // login.
    if (settings.problem == suite::SettingsRead::Problem::Missing && !suiteDatabase) {
        return params;  // a scratch database made earlier: no login
    }
    problem = settingsProblem(settingsPath, settings);
    if (!problem.empty()) {
        // Only for a missing file does the message add how to supply a login.
        if (settings.problem == suite::SettingsRead::Problem::Missing)
            problem +=
                "; a suite database needs its login there (USER NAME=, PASSWORD= lines) "
                "or --user NAME --password-file FILE";
        return params;
    }
    params.add("USER NAME", settings.values.valueOr("USER NAME", ""));
    params.add("PASSWORD", settings.values.valueOr("PASSWORD", ""));
    return params;
}

}  // namespace

int main(int argc, char** argv) {
    // Scripts are read a line at a time: through the streams' own buffers, not character by
    // character through the C library's.
    std::ios::sync_with_stdio(false);
    if (argc < 2) return usage();
    // These two commands are recognised only as the first argument.
    if (std::strcmp(argv[1], "--create-demo") == 0) return createDemo(argc, argv);
    if (std::strcmp(argv[1], "--create-suite") == 0) return createSuite(argc, argv);
    Options options;
    if (const int status = parseOptions(argc, argv, options); status != 0)
        return status < 0 ? 0 : status;

    try {
        std::string problem;
        const engine::ParamList params = connectParams(options, problem);
        // params may be filled even when a problem is set; in that case nothing is opened.
        if (!problem.empty()) return fail(problem);
        auto& session = engine::Session::defaultSession();
        engine::DatabaseHandle* handle = session.open("SQLITE", params);
        int status = 0;
        {
            // The shell and the reader live in this block, so they are gone before session.close
            // releases the handle their connection comes from.
            SqlShell shell(handle->connection(), options.params, std::cout);
            std::istringstream command(options.statements);
            // -c text goes through the same ScriptReader as standard input, so ';' and '/' end
            // statements the same way.
            ScriptReader reader(options.haveStatements ? static_cast<std::istream&>(command)
                                                       : std::cin);
            ScriptReader::Statement statement;
            // Statements run as they are read. The first database or output error stops the rest,
            // reports that statement's line, and sets status 1.
            while (reader.next(statement)) {
                try {
                    shell.run(statement.text);
                } catch (const engine::DatabaseError& e) {
                    std::cerr << "ctb-sql: line " << statement.line << ": " << e.what() << "\n";
                    status = 1;
                    break;
                } catch (const SqlShell::OutputError& e) {
                    std::cerr << "ctb-sql: " << e.what() << "\n";
                    status = 1;
                    break;
                }
            }
        }
        // Reached both on success and after a stopped statement.
        session.close(handle);
        return status;
    } catch (const std::exception& e) {
        // Any other exception, including one from opening, exits with status 1.
        return fail(e.what());
    }
}
