// ctb-sql: a command-line shell over the engine, in the suite server's dialect.
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "demo/demo_database.h"
#include "engine/database_error.h"
#include "engine/date_time.h"
#include "engine/driver.h"
#include "engine/name_compare.h"
#include "engine/session.h"
#include "sql_shell.h"
#include "suite/empty_database.h"
#include "suite/settings_file.h"

namespace {

int usage() {
    std::cerr << "usage: ctb-sql DBFILE [--user U --password-file F] [-c STATEMENT]\n"
                 "               [--param NAME=TEXT] [--num NAME=NUMBER]\n"
                 "               [--date NAME=YYYY-MM-DD[THH:MM:SS]]\n"
                 "       ctb-sql --create-demo FILE [--scale N] [--seed S]\n"
                 "       ctb-sql --create-suite FILE [--user NAME]\n";
    return 2;
}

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
    for (int i = 2; i < argc; ++i) {
        const std::string arg = argv[i];
        if ((arg == "--scale" || arg == "--seed") && i + 1 < argc) {
            const std::string value = argv[++i];
            const bool ok =
                arg == "--scale" ? parseWhole(value, 1000, scale) : parseWhole(value, ~0ULL, seed);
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
        demo::createDemoDatabase(file, static_cast<int>(scale), seed);
    } catch (const std::exception& e) {
        std::cerr << e.what() << "\n";
        return 1;
    }
    std::cout << "Demo database created: " << file << "\nLogins: " << suite::settingsPathFor(file)
              << "\n";
    return 0;
}

// ctb-sql --create-suite FILE [--user NAME]: an empty suite database, one login, its settings.
int createSuite(int argc, char** argv) {
    std::string file;
    std::string user = "ADMIN";
    for (int i = 2; i < argc; ++i) {
        const std::string arg = argv[i];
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
    if (eq == std::string::npos || eq == 0) return false;
    name = engine::upperAscii(arg.substr(0, eq));
    value = arg.substr(eq + 1);
    return true;
}

bool parseDate(const std::string& text, double& days) {
    int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0;
    char extra = 0;
    const int n =
        std::sscanf(text.c_str(), "%d-%d-%dT%d:%d:%d%c", &y, &mo, &d, &h, &mi, &s, &extra);
    if (n != 3 && n != 6) return false;
    if (!engine::DateTime::isValidDate(y, mo, d) || h > 23 || mi > 59 || s > 59) return false;
    days = engine::DateTime::fromCivil({y, mo, d, h, mi, s, 0});
    return true;
}

std::string readFileFirstLine(const std::string& path) {
    std::ifstream in(path);
    if (!in) throw engine::DatabaseError("Cannot read the password file: " + path);
    std::string line;
    std::getline(in, line);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return line;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) return usage();
    if (std::strcmp(argv[1], "--create-demo") == 0) return createDemo(argc, argv);
    if (std::strcmp(argv[1], "--create-suite") == 0) return createSuite(argc, argv);
    std::string dbFile;
    std::string user;
    std::string passwordFile;
    std::string command;
    bool haveCommand = false;
    std::vector<engine::BoundParam> params;

    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        auto needValue = [&](const char* what) -> const char* {
            if (i + 1 >= argc) {
                std::cerr << "ctb-sql: " << what << " needs a value\n";
                std::exit(2);
            }
            return argv[++i];
        };
        std::string name, value;
        if (arg == "--user") {
            user = needValue("--user");
        } else if (arg == "--password-file") {
            passwordFile = needValue("--password-file");
        } else if (arg == "-c") {
            command = needValue("-c");
            haveCommand = true;
        } else if (arg == "--param") {
            if (!splitAssignment(needValue("--param"), name, value)) return usage();
            params.push_back({name, engine::Value::fromText(value)});
        } else if (arg == "--num") {
            if (!splitAssignment(needValue("--num"), name, value)) return usage();
            char* end = nullptr;
            const double v = std::strtod(value.c_str(), &end);
            if (value.empty() || *end) {
                std::cerr << "ctb-sql: not a number: " << value << "\n";
                return 2;
            }
            params.push_back({name, engine::Value::fromFloat(v)});
        } else if (arg == "--date") {
            if (!splitAssignment(needValue("--date"), name, value)) return usage();
            double days = 0;
            if (!parseDate(value, days)) {
                std::cerr << "ctb-sql: not a date: " << value << "\n";
                return 2;
            }
            params.push_back({name, engine::Value::fromDateTime(days)});
        } else if (!arg.empty() && arg[0] == '-') {
            return usage();
        } else if (dbFile.empty()) {
            dbFile = arg;
        } else {
            return usage();
        }
    }
    if (dbFile.empty()) return usage();

    try {
        engine::ParamList connectParams;
        connectParams.add("SERVER NAME", dbFile);
        const auto settings = suite::readSettingsFor(dbFile);
        if (!user.empty()) {
            connectParams.add("USER NAME", user);
            if (!passwordFile.empty())
                connectParams.add("PASSWORD", readFileFirstLine(passwordFile));
        } else if (settings) {
            // The login that creating the demo wrote beside the database.
            connectParams.add("USER NAME", settings->valueOr("USER NAME", ""));
            connectParams.add("PASSWORD", settings->valueOr("PASSWORD", ""));
        } else {
            // Not a suite database: a scratch database for experiments.
            connectParams.add("CREATE", "TRUE");
        }
        auto& session = engine::Session::defaultSession();
        engine::DatabaseHandle* handle = session.open("SQLITE", connectParams);
        int status = 0;
        {
            SqlShell shell(handle->connection(), params, std::cout);
            std::vector<std::string> statements;
            if (haveCommand) {
                std::istringstream in(command);
                statements = SqlShell::splitScript(in);
            } else {
                statements = SqlShell::splitScript(std::cin);
            }
            for (const auto& statement : statements) {
                try {
                    shell.run(statement);
                } catch (const engine::DatabaseError& e) {
                    std::cerr << e.what() << "\n";
                    status = 1;
                    break;
                }
            }
        }
        session.close(handle);
        return status;
    } catch (const std::exception& e) {
        std::cerr << e.what() << "\n";
        return 1;
    }
}
