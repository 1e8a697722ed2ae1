#pragma once

#include <QPrinter>
#include <QSet>
#include <deque>
#include <memory>
#include <vector>

#include "base/silent_interaction.h"
#include "base/user_interaction.h"
#include "tests/common/scoped_interaction.h"

// The dialog seam of the export tests: records every message and launch, answers questions
// from a script (No when the script has run out), and starts only the programs it is told are
// installed.
class ScriptedDialogs : public base::SilentInteraction {
public:
    using Shown = ShownMessage;
    struct Launched {
        QString program;
        QStringList arguments;
    };
    std::vector<Shown> shown;
    std::deque<Button> answers;
    QSet<QString> installed;
    std::vector<Launched> launched;  // the attempts, started or not
    std::deque<QString> saveAnswers;
    int saveDialogs = 0;

    Button message(QWidget*, MessageKind kind, const QString& title, const QString& text,
                   int buttons) override {
        shown.push_back({kind, title, text, buttons});
        if (!(buttons & (int(Button::Yes) | int(Button::No)))) return Button::Ok;
        if (answers.empty()) return Button::No;
        const Button b = answers.front();
        answers.pop_front();
        return b;
    }
    QString saveFileName(QWidget*, const QString&, const QString&, const QString&) override {
        ++saveDialogs;
        if (saveAnswers.empty()) return {};
        QString a = saveAnswers.front();
        saveAnswers.pop_front();
        return a;
    }
    bool launch(const QString& program, const QStringList& arguments) override {
        launched.push_back({program, arguments});
        return installed.contains(program);
    }
    QStringList texts() const { return textsOf(shown); }
};

using ScopedScript = ScopedInteraction<ScriptedDialogs>;
