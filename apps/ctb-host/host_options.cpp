/*
 * Decides what the host does from its command line before any display is needed. The language is
 * found first, wherever --language stands, so the help and every error speak it. Then a help flag
 * wins over anything else; then a leading render word hands the rest to BatchRenderCommand::parse;
 * otherwise at most one positional argument is taken as the database. Each error becomes a Refuse
 * action whose text is the message followed by the usage lines of the matching help.
 */
#include "host_options.h"

#include "host_text.h"

namespace {

// The language the line asks for, wherever --language stands; 1 when it asks for none. False
// when the value is not 1, 2 or 3 (`bad` holds it).
bool languageOf(const QStringList& arguments, int& language, QString& bad, bool& missing) {
    language = 1;
    // A later --language replaces an earlier one, but every value is checked: "--language 2
    // --language 9" fails on 9.
    for (int i = 0; i < arguments.size(); ++i) {
        QString value;
        if (arguments[i] == QLatin1String("--language")) {
            if (i + 1 >= arguments.size()) {
                missing = true;
                return false;
            }
            value = arguments[i + 1];
        } else if (arguments[i].startsWith(QLatin1String("--language="))) {
            // 11 is the length of "--language=", so "--language=3" yields "3".
            value = arguments[i].mid(11);
        } else {
            continue;
        }
        bool ok = false;
        const int n = value.toInt(&ok);
        if (!ok || n < 1 || n > 3) {
            bad = value;
            return false;
        }
        language = n;
    }
    return true;
}

bool asksForHelp(const QStringList& arguments) {
    return arguments.contains(QLatin1String("-h")) || arguments.contains(QLatin1String("--help"));
}

}  // namespace

HostOptions HostOptions::parse(const QStringList& arguments) {
    using namespace host_text;
    HostOptions o;
    // render counts only as the first word; "x render" treats render as a database name and x as
    // an extra argument.
    const bool render = !arguments.isEmpty() && arguments.first() == QLatin1String("render");
    const QStringList rest = render ? arguments.mid(1) : arguments;
    const HostText& usage = render ? kRenderHelp : kHelp;
    QString bad;
    bool missing = false;
    const bool languageOk = languageOf(rest, o.language, bad, missing);
    auto refuse = [&](const QString& error) {
        o.action = Action::Refuse;
        // The error, then the usage lines (the whole help is one --help away).
        o.text = error + QStringLiteral("\n") +
                 usage.in(o.language).section(QStringLiteral("\n\n"), 0, 0) + QStringLiteral("\n");
        return o;
    };
    // The message speaks the last valid --language read before the bad one, else Portuguese.
    if (!languageOk)
        return refuse(missing ? kNeedsValue.in(o.language).arg(QStringLiteral("--language"))
                              : kBadLanguage.in(o.language).arg(bad));
    // Help is checked after the language, so "--help --language 3" shows the English help, and it
    // wins even over unknown options.
    if (asksForHelp(rest)) {
        o.action = Action::Help;
        o.text = usage.in(o.language);
        return o;
    }
    if (render) {
        if (const QString error = BatchRenderCommand::parse(rest, o.render, o.language);
            !error.isEmpty())
            return refuse(error);
        o.action = Action::Render;
        return o;
    }
    for (int i = 0; i < rest.size(); ++i) {
        const QString& arg = rest[i];
        if (arg == QLatin1String("--language")) {
            // Skips the value, which languageOf has already checked.
            ++i;  // read above
        } else if (arg.startsWith(QLatin1String("--language="))) {
            continue;
        } else if (arg.startsWith(QLatin1Char('-'))) {
            return refuse(kUnknownOption.in(o.language).arg(arg));
        } else if (o.database.isEmpty()) {
            o.database = arg;
        } else {
            return refuse(kExtraArgument.in(o.language).arg(arg));
        }
    }
    return o;
}
