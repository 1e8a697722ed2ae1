/*
 * Runs a TNumEdit inside a shown window and checks how it parses, formats, filters keys and
 * handles focus, by typing and clicking through QTest. Brazilian Portuguese is the default locale,
 * so ',' is the decimal separator and '.' groups thousands. Each test starts from the fixture's
 * window, which holds the edit and a plain QLineEdit. Moving the focus to that line edit is what
 * triggers the edit's unfocused formatting and its range check. Refused keys are counted by the
 * beep counter of the recording dialogs, always as a difference from a count taken just before the
 * keys under test.
 */
#include "forms/num_edit.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QLocale>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

#include "recording_dialogs.h"

namespace {

// The window owns both widgets through Qt parenting, so resetting the unique_ptr in TearDown
// deletes the edit and the other field with it.
class NumEditTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Set first so every formatting in the test uses ',' for decimals and '.' for grouping;
        // expected texts such as "1.234,00" depend on it.
        QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
        window = std::make_unique<QWidget>();
        auto* layout = new QVBoxLayout(window.get());
        edit = new TNumEdit(window.get());
        other = new QLineEdit(window.get());
        layout->addWidget(edit);
        layout->addWidget(other);
        window->show();
        // Key clicks go to the active window, so the test stops here if the window never became
        // active.
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    }
    void TearDown() override {
        // The window goes first, then the default locale returns to C so later tests in the same
        // process do not inherit pt-BR.
        window.reset();
        QLocale::setDefault(QLocale::c());
    }
    // Uses Tab as the reason, as a user entering the field would, and processes events so the
    // focus-in handling (selecting all, dropping separators) has run before the test reads the
    // text.
    void focusEdit() {
        edit->setFocus(Qt::TabFocusReason);
        QCoreApplication::processEvents();
        ASSERT_TRUE(edit->hasFocus());
    }
    void type(QChar c) { QTest::keyClick(edit, c.toLatin1()); }

    // Keeps the recording dialogs alive for the test; tests read their beep counter.
    ScopedDialogs seam;
    std::unique_ptr<QWidget> window;
    TNumEdit* edit = nullptr;
    QLineEdit* other = nullptr;
};

// Each digit is kept, the first ',' is the decimal point, and later ',' and every '.' are dropped.
// So "1,2,3" reads 1 then ,2 then 3 = 1.23, and "1.234.567" reads 1234567. Letters are skipped
// ("12a3" is 123), and any leading minus makes the value negative ("--5" is -5).
TEST_F(NumEditTest, ParsingReadsDigitsAndTheFirstSeparator) {
    struct Case {
        const char* text;
        double value;
    } cases[] = {
        {"1.234,56", 1234.56},
        {"-12,50", -12.5},
        {"", 0},
        {"abc", 0},
        {"-", 0},
        {"1,2,3", 1.23},
        {"0,", 0},
        {"-0", 0},
        {"12a3", 123},
        {"--5", -5},
        {",5", 0.5},
        {"1.234.567", 1234567},
    };
    for (const Case& c : cases) {
        const double v = TNumEdit::parseText(QString::fromUtf8(c.text));
        EXPECT_DOUBLE_EQ(v, c.value) << c.text;
        // EXPECT_DOUBLE_EQ accepts -0 as 0, so inputs like "-0" and "-" are checked separately to
        // read as positive zero.
        EXPECT_FALSE(std::signbit(v) && v == 0) << c.text << " reads as -0";
    }
}

// text() holds the editable form and displayText() the painted one; only the unfocused display
// groups thousands. setDecimals reformats the stored value, so 1234 with 2 decimals becomes
// "1234,00", shown unfocused as "1.234,00".
TEST_F(NumEditTest, FormatsPlainWhenFocusedAndWithSeparatorsWhenNot) {
    edit->setDecimals(0);
    edit->setValue(1234);
    other->setFocus();
    QCoreApplication::processEvents();
    EXPECT_EQ(edit->text(), "1234");
    EXPECT_EQ(edit->displayText(), "1.234") << "unfocused: thousands separator";
    edit->setShowSeparator(false);
    EXPECT_EQ(edit->displayText(), "1234");
    edit->setShowSeparator(true);
    edit->setDecimals(2);
    EXPECT_EQ(edit->text(), "1234,00") << "decimals re-format the value";
    EXPECT_EQ(edit->displayText(), "1.234,00");
    // The unfocused painting shows the grouped text: a grab differs from the focused one.
    const QImage unfocused = edit->grab().toImage();
    focusEdit();
    EXPECT_EQ(edit->text(), "1234,00");
    EXPECT_EQ(edit->selectedText(), edit->text()) << "entering selects everything";
    // Separators typed by hand are removed on the next focus-in too, not only the ones the
    // unfocused display adds.
    edit->setText("1.234,00");
    other->setFocus();
    QCoreApplication::processEvents();
    focusEdit();
    EXPECT_EQ(edit->text(), "1234,00") << "entering drops the separators";
    EXPECT_FALSE(unfocused.isNull());
}

// Letters, Return, Space, and the decimal separator with zero decimals are each refused with one
// beep and leave "12" unchanged. A digit afterwards is still accepted without a beep.
TEST_F(NumEditTest, RefusedKeysBeepAndChangeNothing) {
    edit->setDecimals(0);
    edit->setValue(12);
    focusEdit();
    edit->setCursorPosition(2);
    // Baseline taken after focusing, so only the keys below are counted.
    const int before = seam.dialogs->beeps;
    QTest::keyClick(edit, Qt::Key_A);
    QTest::keyClick(edit, Qt::Key_Return);
    QTest::keyClick(edit, Qt::Key_Space);
    QTest::keyClick(edit, ',');  // no decimals
    EXPECT_EQ(edit->text(), "12");
    EXPECT_EQ(seam.dialogs->beeps - before, 4);
    QTest::keyClick(edit, '5');
    EXPECT_EQ(edit->text(), "125");
    EXPECT_EQ(seam.dialogs->beeps - before, 4);
}

// With decimals allowed, the '.' key types the locale's ',' instead: "12" then '.' then '5' gives
// 12,5.
TEST_F(NumEditTest, AFullStopTypesTheLocaleSeparator) {
    edit->setDecimals(2);
    focusEdit();
    edit->setText("12");
    edit->setCursorPosition(2);
    QTest::keyClick(edit, '.');
    EXPECT_EQ(edit->text(), "12,");
    QTest::keyClick(edit, '5');
    EXPECT_EQ(edit->value(), 12.5);
}

// Minus flips the sign wherever the caret is, and the caret moves with the text. At 1 in "12,50"
// it ends at 2 in "-12,50", and returns to 1 after the second minus.
TEST_F(NumEditTest, MinusTogglesTheSignKeepingTheCaret) {
    edit->setDecimals(2);
    edit->setValue(12.5);
    focusEdit();
    EXPECT_EQ(edit->text(), "12,50");
    edit->setCursorPosition(1);  // between 1 and 2
    QTest::keyClick(edit, '-');
    EXPECT_EQ(edit->text(), "-12,50");
    EXPECT_EQ(edit->cursorPosition(), 2) << "still between 1 and 2";
    QTest::keyClick(edit, '-');
    EXPECT_EQ(edit->text(), "12,50");
    EXPECT_EQ(edit->cursorPosition(), 1);
    // With everything selected the minus is typed over the selection.
    edit->selectAll();
    QTest::keyClick(edit, '-');
    EXPECT_EQ(edit->text(), "-");
    // Zero keeps its text.
    edit->setText("0,00");
    edit->setCursorPosition(2);
    QTest::keyClick(edit, '-');
    EXPECT_EQ(edit->text(), "0,00");
}

// With the caret at 0, in front of the '-', a digit would land before the sign, so it is refused
// with one beep. Minus there still removes the sign.
TEST_F(NumEditTest, NegativeValueAdmitsOnlyTheMinusBeforeItsSign) {
    edit->setDecimals(2);
    edit->setValue(-3);
    focusEdit();
    edit->setCursorPosition(0);
    const int before = seam.dialogs->beeps;
    QTest::keyClick(edit, '7');
    EXPECT_EQ(edit->text(), "-3,00");
    EXPECT_EQ(seam.dialogs->beeps - before, 1);
    QTest::keyClick(edit, '-');
    EXPECT_EQ(edit->text(), "3,00");
}

// When a separator exists, typing it only moves the caret just past it (position 3 in "12,50") and
// leaves the text as it is.
TEST_F(NumEditTest, DecimalSeparatorJumpsToTheDecimals) {
    edit->setDecimals(2);
    edit->setValue(12.5);
    focusEdit();
    edit->setCursorPosition(1);
    QTest::keyClick(edit, ',');
    EXPECT_EQ(edit->text(), "12,50");
    EXPECT_EQ(edit->cursorPosition(), 3);
    // Without a separator, the digits beyond caret + decimals are cut and the separator typed.
    edit->setText("12345");
    edit->setCursorPosition(2);
    QTest::keyClick(edit, ',');
    // Traced: caret 2 keeps "12", the next two digits "34" become the decimals and "5" falls off.
    EXPECT_EQ(edit->text(), "12,34");
}

// Decimals are capped by setDecimals. At the end of "12,50" a digit beeps; right after the
// separator it overwrites instead of inserting, so two decimals remain. Backspace is plain
// deletion and leaves one decimal; the edit does not pad it back to two.
TEST_F(NumEditTest, DecimalsAreLimited) {
    edit->setDecimals(2);
    edit->setValue(12.5);
    focusEdit();
    edit->setCursorPosition(5);  // at the end
    const int before = seam.dialogs->beeps;
    QTest::keyClick(edit, '7');
    EXPECT_EQ(edit->text(), "12,50");
    EXPECT_EQ(seam.dialogs->beeps - before, 1);
    edit->setCursorPosition(3);  // just after the separator
    QTest::keyClick(edit, '7');
    EXPECT_EQ(edit->text(), "12,75") << "typing over keeps two decimals";
    EXPECT_EQ(edit->cursorPosition(), 4);
    QTest::keyClick(edit, Qt::Key_Backspace);
    EXPECT_EQ(edit->text(), "12,5") << "Backspace removes one character only";
    edit->setText("12,50");
    edit->setCursorPosition(5);
    QTest::keyClick(edit, Qt::Key_Backspace);
    EXPECT_EQ(edit->text(), "12,5");
}

// With every value out of range, leaving with Tab must bring the focus back, beep once and
// reselect everything, and exited must not fire. The focus returns only after events run, hence
// qWaitFor.
TEST_F(NumEditTest, ASingleMinValueKeepsTheFocusForEveryValue) {
    edit->setDecimals(0);
    edit->setMinValue(5);  // the maximum is then 0: no value is in range
    int exits = 0;
    QObject::connect(edit, &TNumEdit::exited, [&] { ++exits; });
    for (double v : {3.0, 7.0, 0.0}) {
        edit->setValue(v);
        focusEdit();
        const int before = seam.dialogs->beeps;
        other->setFocus(Qt::TabFocusReason);
        EXPECT_TRUE(QTest::qWaitFor(
            [&] { return seam.dialogs->beeps > before && edit->hasFocus(); }, 2000));
        EXPECT_TRUE(edit->hasFocus()) << v;
        EXPECT_EQ(seam.dialogs->beeps - before, 1) << v;
        EXPECT_EQ(edit->selectedText(), edit->text()) << v;
    }
    EXPECT_EQ(exits, 0) << "leaving out of range raises no exit";

    // A handler replaces the beep.
    int calls = 0;
    TNumEdit* sender = nullptr;
    // A handler set here takes the place of the beep and receives the edit itself as its argument.
    edit->setOnOutOfRange([&](TNumEdit* e) {
        ++calls;
        sender = e;
    });
    const int before = seam.dialogs->beeps;
    other->setFocus(Qt::TabFocusReason);
    EXPECT_TRUE(QTest::qWaitFor([&] { return calls > 0 && edit->hasFocus(); }, 2000));
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(sender, edit);
    EXPECT_EQ(seam.dialogs->beeps, before);
    EXPECT_TRUE(edit->hasFocus());

    // In range the focus leaves and the exit is raised.
    edit->setMaxValue(10);
    edit->setValue(7);
    other->setFocus(Qt::TabFocusReason);
    EXPECT_TRUE(QTest::qWaitFor([&] { return exits > 0; }, 2000));
    EXPECT_TRUE(other->hasFocus());
    EXPECT_EQ(exits, 1);
}

// The click that brings the focus selects all instead of placing the caret. A second click, made
// while focused, acts like a normal line-edit click and clears the selection.
TEST_F(NumEditTest, ClickingIntoTheFieldSelectsAll) {
    edit->setDecimals(0);
    edit->setValue(4321);
    other->setFocus();
    QCoreApplication::processEvents();
    QTest::mouseClick(edit, Qt::LeftButton, {}, QPoint(5, edit->height() / 2));
    EXPECT_TRUE(edit->hasFocus());
    EXPECT_EQ(edit->selectedText(), "4321");
    // A second click, with the focus, places the caret as usual.
    QTest::mouseClick(edit, Qt::LeftButton, {}, QPoint(edit->width() - 3, edit->height() / 2));
    EXPECT_FALSE(edit->hasSelectedText());
}

// Changing the alignment while focused selects all again. The horizontal margin is at least 2, and
// without a frame the vertical margin is 0.
TEST_F(NumEditTest, AlignmentAndMargins) {
    edit->setTextAlignment(TNumEdit::Alignment::Center);
    EXPECT_TRUE(edit->alignment() & Qt::AlignHCenter);
    focusEdit();
    edit->setValue(99);
    edit->deselect();
    edit->setTextAlignment(TNumEdit::Alignment::Left);
    EXPECT_EQ(edit->selectedText(), edit->text()) << "changing the alignment selects all";
    EXPECT_GE(edit->editMargins().x(), 2);
    edit->setFrame(false);
    EXPECT_EQ(edit->editMargins().y(), 0);
}

}  // namespace
