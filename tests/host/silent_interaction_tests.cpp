#include <gtest/gtest.h>

#include <QPrinter>
#include <QStandardPaths>

#include "base/silent_interaction.h"

namespace {

using Button = base::UserInteraction::Button;
using Kind = base::UserInteraction::MessageKind;

constexpr int operator|(Button a, Button b) { return static_cast<int>(a) | static_cast<int>(b); }
constexpr int operator|(int a, Button b) { return a | static_cast<int>(b); }

// Nobody is there to confirm: whatever can be declined is declined, a plain notice is taken.
TEST(SilentInteraction, MessageDeclinesWhatCanBeDeclined) {
    struct Case {
        const char* name;
        Kind kind;
        int buttons;
        Button answer;
    } cases[] = {
        {"question Yes|No", Kind::Question, Button::Yes | Button::No, Button::No},
        {"question Yes|No|Cancel", Kind::Question, Button::Yes | Button::No | Button::Cancel,
         Button::No},
        {"question Yes|Cancel", Kind::Question, Button::Yes | Button::Cancel, Button::Cancel},
        {"warning Ok|Cancel", Kind::Warning, Button::Ok | Button::Cancel, Button::Cancel},
        {"error Ok", Kind::Error, static_cast<int>(Button::Ok), Button::Ok},
        {"information, no buttons named", Kind::Information, 0, Button::Ok},
    };
    base::SilentInteraction silent;
    base::UserInteraction& seam = silent;
    for (const Case& c : cases)
        EXPECT_EQ(seam.message(nullptr, c.kind, QString(), QStringLiteral("Texto"), c.buttons),
                  c.answer)
            << c.name;
}

// File and print dialogs are cancelled and nothing is started, not even a program that exists.
TEST(SilentInteraction, DialogsCancelledAndNothingLaunched) {
    base::SilentInteraction silent;
    base::UserInteraction& seam = silent;
    EXPECT_TRUE(seam.saveFileName(nullptr, QStringLiteral("Salvar"),
                                  QStringLiteral("/tmp/balanco.xlsx"), QStringLiteral("*.xlsx"))
                    .isEmpty());
    EXPECT_TRUE(seam.openFileName(nullptr, QStringLiteral("Abrir"), QStringLiteral("/tmp"),
                                  QStringLiteral("*.xlsx"))
                    .isEmpty());

    QPrinter printer;
    EXPECT_FALSE(seam.printDialog(nullptr, printer, 1, 3, true));
    EXPECT_TRUE(printer.outputFileName().isEmpty());

    const QString program = QStandardPaths::findExecutable(QStringLiteral("true"));
    ASSERT_FALSE(program.isEmpty());
    EXPECT_FALSE(seam.launch(program, {}));
}

}  // namespace
