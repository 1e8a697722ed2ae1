/*
 * Drives TF_Print_Form5 through real widget events with QTest. It checks the fixed window and
 * toolbar layout, the one run routine reached from both the preview and the print button, the
 * dropping of a second click during a run, recovery after errors, the commit of focused input,
 * Enter navigation and the modal preview. SampleReportForm subclasses the template the way report
 * forms do and records each run and each show. PrintForm5Test shows and activates that form with
 * the recording dialog and exception seams in place, so messages and handled exceptions are
 * captured instead of shown.
 */
#include "forms/print_form5.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QStandardItemModel>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <stdexcept>
#include <string>
#include <vector>

#include "../report/report_fixtures.h"
#include "base/abort.h"
#include "forms/data_grid.h"
#include "forms/preview.h"
#include "recording_dialogs.h"
#include "recording_guard.h"
#include "report/report_model.h"
#include "report/report_viewer.h"

namespace {

// A report form as the statements build theirs: its run routine on both buttons, told apart by
// the sender; a date-like edit, a memo and a grid below the toolbar.
class SampleReportForm : public TF_Print_Form5 {
public:
    // The tests show that both toolbar buttons reach the B_VisualizaClick override below through
    // EventoImprimeFilho. Pointing it at this form is what makes the print button record a run
    // too.
    SampleReportForm() {
        EventoImprimeFilho = [this](QObject* s) { B_VisualizaClick(s); };
        setClientSize(481, 260);
        Edt_Data = new QLineEdit(this);
        Edt_Data->setGeometry(10, 50, 100, 21);
        cbxEmpresa = new QComboBox(this);
        cbxEmpresa->addItems({"1 - MATRIZ", "2 - FILIAL"});
        cbxEmpresa->setGeometry(120, 50, 200, 21);
        Memo = new QPlainTextEdit(this);
        Memo->setGeometry(10, 80, 200, 60);
        Grid = new DataGrid(this);
        Grid->setGeometry(220, 80, 250, 120);
        model.setColumnCount(3);
        model.setRowCount(2);
        Grid->setModel(&model);
        // Records the edit's text each time it commits. A run hook can then tell whether the
        // commit happened before the run began.
        connect(Edt_Data, &QLineEdit::editingFinished, this,
                [this] { committedBeforeRun.push_back(Edt_Data->text().toStdString()); });
    }
    void FormShow() override {
        TF_Print_Form5::FormShow();
        ++shows;
    }
    // Calls the template first, then records the sender and runs the test's hook. A hook that
    // throws is how the error tests make a run fail inside the template's handling.
    void B_VisualizaClick(QObject* Sender) override {
        TF_Print_Form5::B_VisualizaClick(Sender);
        runs.push_back(Sender == B_Imprime ? "print" : "preview");
        if (duringRun) duringRun();
    }

    QLineEdit* Edt_Data;
    QComboBox* cbxEmpresa;
    QPlainTextEdit* Memo;
    DataGrid* Grid;
    QStandardItemModel model;
    std::vector<std::string> runs;
    std::vector<std::string> committedBeforeRun;
    // Hook run inside every run, empty by default. The tests use it to click again, to throw, or
    // to read state mid-run.
    std::function<void()> duringRun;
    int shows = 0;
};

class PrintForm5Test : public ::testing::Test {
protected:
    // Keyboard tests need a shown and active window, because mnemonics and focus changes only
    // reach the active window.
    void SetUp() override {
        form.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
        form.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    }
    // Declared before form, so both seams are installed before the form is built and removed only
    // after it is destroyed.
    ScopedDialogs dialogs;
    RecordingGuard guard;
    SampleReportForm form;
};

TEST(PrintForm5, TemplateWindowToolbarAndButtons) {
    TF_Print_Form5 form;
    EXPECT_EQ(form.objectName(), "F_Print_Form5");
    EXPECT_EQ(form.windowTitle(), "Relatorio");
    EXPECT_EQ(form.size(), QSize(481, 199));
    EXPECT_EQ(form.minimumSize(), form.maximumSize());  // not resizable
    EXPECT_FALSE(form.windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(form.windowFlags() & Qt::WindowMaximizeButtonHint);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    // After show: a 5-pixel strip on top, the 30-pixel toolbar from y 5, and the 3-pixel bevel at
    // y 34, which overlaps the toolbar's last row. All of them sit inside the 37-pixel panel.
    EXPECT_EQ(form.Panel_ToolBar->geometry(), QRect(0, 0, 481, 37));
    EXPECT_EQ(form.Panel_TopToolBar->geometry(), QRect(0, 0, 481, 5));
    EXPECT_EQ(form.ToolBar1->geometry(), QRect(0, 5, 481, 30));
    EXPECT_EQ(form.Bevel_Panel->geometry(), QRect(0, 34, 481, 3));

    struct Expected {
        QToolButton* button;
        const char* caption;
        const char* hint;
        bool visible;
    };
    // Each row gives the caption with its & mnemonic, the tool tip, and whether the template shows
    // the button. Exportar and Envia start hidden.
    const Expected table[] = {
        {form.B_Visualiza, "&Visualiza", "Exibir o relatório em vídeo", true},
        {form.B_Imprime, "&Imprime", "Imprimir o relatório", true},
        {form.B_Exportar, "E&xportar", "Exportar", false},
        {form.B_Envia, "&Envia", "Enviar E-mail", false},
        {form.B_Sair, "&Sair", "Fechar a janela", true},
    };
    for (const auto& e : table) {
        SCOPED_TRACE(e.caption);
        EXPECT_EQ(e.button->text(), QString::fromUtf8(e.caption));
        EXPECT_EQ(e.button->toolTip(), QString::fromUtf8(e.hint));
        EXPECT_EQ(e.button->isVisible(), e.visible);
        EXPECT_EQ(e.button->size(), QSize(65, 26));
        EXPECT_TRUE(e.button->autoRaise());
        EXPECT_TRUE(e.button->font().bold());
    }
    // Left to right, the hidden ones taking no place.
    EXPECT_EQ(form.B_Visualiza->x(), 0);
    // Every button is 65 wide, so the third visible one, Sair, starts at 2 × 65 = 130.
    EXPECT_EQ(form.B_Imprime->x(), 65);
    EXPECT_EQ(form.B_Sair->x(), 130);
    // A fresh form has no run under way.
    EXPECT_FALSE(form.BotaoClicado);
}

TEST_F(PrintForm5Test, FormShowRunsOnEveryShow) {
    // The show in SetUp counts as the first.
    EXPECT_EQ(form.shows, 1);
    form.hide();
    form.show();
    EXPECT_EQ(form.shows, 2);
}

TEST_F(PrintForm5Test, BothButtonsRunTheRebindedRoutineWithTheClickedButtonAsSender) {
    QTest::mouseClick(form.B_Visualiza, Qt::LeftButton);
    QTest::mouseClick(form.B_Imprime, Qt::LeftButton);
    EXPECT_EQ(form.runs, (std::vector<std::string>{"preview", "print"}));
    // Neither run reached the exception handler.
    EXPECT_TRUE(guard.seen.empty());
}

TEST_F(PrintForm5Test, AcceleratorsClickTheVisibleButtons) {
    // A mnemonic presses its button as a short animated click.
    QTest::keyClick(&form, Qt::Key_V, Qt::AltModifier);
    // The QTRY_ macros re-poll until the delayed click has actually run.
    QTRY_COMPARE(form.runs, std::vector<std::string>{"preview"});
    QTest::keyClick(&form, Qt::Key_I, Qt::AltModifier);
    QTRY_COMPARE(form.runs, (std::vector<std::string>{"preview", "print"}));
    QTest::keyClick(&form, Qt::Key_S, Qt::AltModifier);
    // Alt+S presses Sair, which closes the form.
    QTRY_VERIFY(!form.isVisible());
}

TEST_F(PrintForm5Test, ASecondClickDuringARunIsDroppedSilently) {
    // Clicks and accelerators that a nested event loop delivers while the run is under way (the
    // preview window and the report engine process messages).
    const auto waitForTheDrop = [this] {
        // The dropped key click reaches the handler only later, so the case waits up to 5 s for
        // the guard to record it before returning into the run.
        return QTest::qWaitFor([this] { return !guard.seen.empty(); }, 5000);
    };
    struct Case {
        const char* name;
        std::function<void(SampleReportForm&)> secondClick;
    };
    const Case cases[] = {
        {"preview button", [](SampleReportForm& f) { f.B_Visualiza->click(); }},
        {"print button", [](SampleReportForm& f) { f.B_Imprime->click(); }},
        {"Alt+V",
         [&](SampleReportForm& f) {
             QTest::keyClick(&f, Qt::Key_V, Qt::AltModifier);
             waitForTheDrop();
         }},
        {"Alt+I",
         [&](SampleReportForm& f) {
             QTest::keyClick(&f, Qt::Key_I, Qt::AltModifier);
             waitForTheDrop();
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        form.runs.clear();
        guard.seen.clear();
        bool flagDuringRun = false;
        int depth = 0;
        // The hook runs again if the second click starts a run. depth counts that, and only the
        // first entry clicks again.
        form.duringRun = [&] {
            if (++depth > 1) return;
            // BotaoClicado must be set while the run is under way, for the drop to happen.
            flagDuringRun = form.BotaoClicado;
            c.secondClick(form);
        };
        QTest::mouseClick(form.B_Visualiza, Qt::LeftButton);
        // depth 1 and a single recorded run show that the second click never started a run.
        EXPECT_TRUE(flagDuringRun);
        EXPECT_EQ(depth, 1);
        EXPECT_EQ(form.runs, std::vector<std::string>{"preview"});
        // The dropped click ended in the silent abort and showed nothing.
        EXPECT_EQ(guard.seen, std::vector<std::string>{"abort"});
        EXPECT_TRUE(dialogs.dialogs->messages.isEmpty());
        // The flag is cleared once the run ends, even though a drop was recorded inside it.
        EXPECT_FALSE(form.BotaoClicado);
    }
    form.duringRun = nullptr;
}

TEST_F(PrintForm5Test, TheNextClickAfterAnErrorOrTheSilentAbortRunsNormally) {
    struct Case {
        const char* name;
        std::function<void()> failure;
        const char* reported;
    };
    const Case cases[] = {
        {"server error", [] { throw std::runtime_error("ORA-03113: end-of-file"); },
         "ORA-03113: end-of-file"},
        {"silent abort", [] { throw base::Abort(); }, "abort"},
    };
    for (const auto& c : cases) {
        for (QToolButton* first : {form.B_Visualiza, form.B_Imprime}) {
            SCOPED_TRACE(std::string(c.name) + " on " + first->objectName().toStdString());
            form.runs.clear();
            guard.seen.clear();
            // The failure is thrown from inside the run by the hook.
            form.duringRun = c.failure;
            QTest::mouseClick(first, Qt::LeftButton);
            EXPECT_EQ(guard.seen, std::vector<std::string>{c.reported});
            // A flag left set here would make the two clicks below be dropped as well.
            EXPECT_FALSE(form.BotaoClicado);
            EXPECT_TRUE(form.isVisible());
            form.duringRun = nullptr;
            QTest::mouseClick(form.B_Visualiza, Qt::LeftButton);
            QTest::mouseClick(form.B_Imprime, Qt::LeftButton);
            // One failed run plus two normal runs gives 3. Only the first failure reached the
            // handler.
            EXPECT_EQ(form.runs.size(), 3u);
            EXPECT_EQ(guard.seen.size(), 1u);
        }
    }
}

TEST_F(PrintForm5Test, TheFocusedControlCommitsItsInputBeforeTheRun) {
    // Typing alone does not commit the edit. The run has to move the focus away first, so
    // editingFinished fires before the hook reads committedBeforeRun.
    form.Edt_Data->setFocus();
    QTRY_VERIFY(form.Edt_Data->hasFocus());
    QTest::keyClicks(form.Edt_Data, "31/12/2024");
    std::vector<std::string> committedAtRun;
    form.duringRun = [&] { committedAtRun = form.committedBeforeRun; };
    QTest::mouseClick(form.B_Visualiza, Qt::LeftButton);
    EXPECT_EQ(committedAtRun, std::vector<std::string>{"31/12/2024"});
    EXPECT_FALSE(form.Edt_Data->hasFocus());
}

TEST_F(PrintForm5Test, EnterMovesOnFromEditsStaysInMemosAndWrapsGridColumns) {
    // Single-line edit: the focus moves on and the edit never sees the Enter.
    int returnsSeen = 0;
    QObject::connect(form.Edt_Data, &QLineEdit::returnPressed, [&] { ++returnsSeen; });
    form.Edt_Data->setFocus();
    QTRY_VERIFY(form.Edt_Data->hasFocus());
    // Enter in the single-line edit moves the focus to the next control created, cbxEmpresa.
    QTest::keyClick(form.Edt_Data, Qt::Key_Return);
    EXPECT_TRUE(form.cbxEmpresa->hasFocus());
    EXPECT_EQ(returnsSeen, 0);
    // Combo box: moves on as well.
    QTest::keyClick(form.cbxEmpresa, Qt::Key_Enter);
    EXPECT_TRUE(form.Memo->hasFocus());
    // Memo: a new line.
    QTest::keyClicks(form.Memo, "a");
    QTest::keyClick(form.Memo, Qt::Key_Return);
    QTest::keyClicks(form.Memo, "b");
    EXPECT_EQ(form.Memo->toPlainText(), "a\nb");
    EXPECT_TRUE(form.Memo->hasFocus());
    // Grid: next column, from the last (index 2 of 3) back to the first.
    form.Grid->setFocus();
    QTRY_VERIFY(form.Grid->hasFocus());
    // Starting at column 1 of 3, Enter goes to 2, then wraps to 0. The grid keeps the focus
    // throughout.
    form.Grid->setSelectedIndex(1);
    QTest::keyClick(form.Grid, Qt::Key_Return);
    EXPECT_EQ(form.Grid->selectedIndex(), 2);
    QTest::keyClick(form.Grid, Qt::Key_Return);
    EXPECT_EQ(form.Grid->selectedIndex(), 0);
    EXPECT_TRUE(form.Grid->hasFocus());
    // Other keys pass unchanged.
    form.Edt_Data->setFocus();
    QTest::keyClicks(form.Edt_Data, "x");
    EXPECT_TRUE(form.Edt_Data->text().endsWith("x"));
}

TEST_F(PrintForm5Test, EscapeDoesNotCloseTheTemplate) {
    form.Edt_Data->setFocus();
    // Escape on a focused child must leave the window open.
    QTest::keyClick(form.Edt_Data, Qt::Key_Escape);
    EXPECT_TRUE(form.isVisible());
}

TEST_F(PrintForm5Test, PreviewShowsTheReportAndReleasesItsWindow) {
    // A two-row pipeline with one data-field item bound to N. The test expects both rows on a
    // single page.
    testing_report::VectorPipeline data(
        QStringList{"N"}, {{engine::Value::fromInteger(1)}, {engine::Value::fromInteger(2)}});
    report::Report report;
    report.pipeline = &data;
    report::Item n;
    n.kind = report::ItemKind::DataField;
    n.field = "N";
    n.width = 50000;
    report.detail.height = 5000;
    report.detail.add(n);

    QPointer<TF_Preview> shown;
    int pages = 0;
    // The preview runs modally: look at it from inside its loop, then close it.
    QTimer::singleShot(0, [&] {
        shown = F_Preview;
        ASSERT_TRUE(shown);
        (void)QTest::qWaitFor([&] { return shown->ppViewer1->pageCount() > 0; }, 5000);
        pages = shown->ppViewer1->pageCount();
        shown->B_Sair->click();
    });
    form.Preview(form.B_Visualiza, &report);
    EXPECT_EQ(pages, 1);
    // QPointer becomes null once the window is deleted, and the global F_Preview is reset as well.
    EXPECT_TRUE(shown.isNull());  // released once closed
    EXPECT_EQ(F_Preview, nullptr);
}

TEST_F(PrintForm5Test, ConfiguraShowsThePrintSetUp) {
    // The recording dialogs answer the print dialog with false, so nothing is printed.
    form.B_ConfiguraClick();
    EXPECT_EQ(dialogs.dialogs->printDialogs, 1);
}

}  // namespace
