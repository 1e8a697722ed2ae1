/*
 * Checks how report forms are shown. ExibirFormulario runs a modal form only when the server clock
 * is within three hours of the local one, and otherwise warns and destroys the form. It shows a
 * non-modal form at once and leaves it alive, and it destroys the form unshown when the server
 * clock cannot be read. The ReportEntry cases go through ModuleApplication::showReport and the
 * ModuleRegistry, whose factories and latest-form references are static and so are reset at each
 * test's end.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include "engine/database_error.h"
#include "engine/date_time.h"
#include "engine/sqlite/sqlite_connection.h"
#include "host/form_display.h"
#include "host/module_application.h"
#include "host/module_registry.h"
#include "scripted_interaction.h"
#include "suite_database.h"

namespace {

// The one warning expected when the clocks are too far apart, shown with an OK button only.
const char* const kClockWarning = "Data/hora do servidor é muito diferente do computador local.";

// A report form stand-in: counts how often it was shown and closes itself once shown, as a user
// closing it would.
class TestForm : public QWidget {
public:
    // Qt::Window makes it a window of its own even though it has an owner.
    explicit TestForm(QWidget* owner, int* shows) : QWidget(owner, Qt::Window), shows_(shows) {}

protected:
    void showEvent(QShowEvent* e) override {
        ++*shows_;
        // Deferred to the event loop, so the close happens once the form is up and ends its run.
        if (closeWhenShown) QTimer::singleShot(0, this, &QWidget::close);
        QWidget::showEvent(e);
    }

public:
    bool closeWhenShown = true;

private:
    int* shows_;
};

// Each test builds its own, so each gets a fresh database and an application that has started up
// and borrowed that database's handle.
struct AttachedModule {
    AttachedModule() {
        app.startUp();
        app.dbSync(db.handle());
    }
    // The clock offset and the frozen time are static, so they are undone here for the tests that
    // follow.
    ~AttachedModule() {
        engine::sqlite::SqliteConnection::setClockOffsetDays(0);
        engine::DateTime::freezeNow(std::nullopt);
    }
    SuiteDatabase db;
    host::ModuleApplication app;
};

TEST(ExibirFormulario, ModalRunsWithinThreeHoursAndIsRefusedBeyondDestroyedEitherWay) {
    // Offsets are in days: a minute is 1/1440, and 0.125 is exactly three hours, which still runs.
    const double minute = 1.0 / (24 * 60);
    struct Case {
        const char* name;
        double serverAhead;  // days
        bool runs;
    };
    const Case cases[] = {
        {"same clock", 0, true},
        {"2h59 ahead", 179 * minute, true},
        {"2h59 behind", -179 * minute, true},
        {"3h01 ahead", 181 * minute, false},
        {"3h01 behind", -181 * minute, false},
        {"exactly 3h ahead", 0.125, true},
        {"exactly 3h behind", -0.125, true},
    };
    AttachedModule m;
    // Both clocks stand still at noon, so the server reads exactly the offset ahead.
    engine::DateTime::freezeNow(engine::DateTime::fromCivil({2026, 12, 15, 12, 0, 0, 0}));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedScope scope;
        engine::sqlite::SqliteConnection::setClockOffsetDays(c.serverAhead);
        int shows = 0;
        QPointer<QWidget> form = new TestForm(m.app.mainWindow(), &shows);
        host::ExibirFormulario(form, true);
        EXPECT_TRUE(form.isNull());  // destroyed in both cases
        EXPECT_EQ(shows, c.runs ? 1 : 0);
        if (c.runs) {
            EXPECT_TRUE(scope.shown->empty());
        } else {
            // A refused form brings exactly one warning and is never shown.
            ASSERT_EQ(scope.shown->size(), 1u);
            EXPECT_EQ(scope.shown->at(0).kind, base::UserInteraction::MessageKind::Warning);
            EXPECT_EQ(scope.shown->at(0).text, QString::fromUtf8(kClockWarning));
            EXPECT_EQ(scope.shown->at(0).buttons,
                      static_cast<int>(base::UserInteraction::Button::Ok));
        }
    }
}

// A form built on QDialog runs through its own exec().
class TestDialogForm : public QDialog {
public:
    TestDialogForm(QWidget* owner, int* shows) : QDialog(owner), shows_(shows) {}

protected:
    void showEvent(QShowEvent* e) override {
        ++*shows_;
        // ExibirFormulario runs a dialog modally; rejecting it from the event loop ends its
        // exec().
        EXPECT_TRUE(isModal());
        QTimer::singleShot(0, this, &QDialog::reject);
        QDialog::showEvent(e);
    }

private:
    int* shows_;
};

TEST(ExibirFormulario, ADialogFormRunsModallyAndIsDestroyedAfterwards) {
    AttachedModule m;
    ScriptedScope scope;
    int shows = 0;
    QPointer<QWidget> form = new TestDialogForm(m.app.mainWindow(), &shows);
    host::ExibirFormulario(form, true);
    EXPECT_EQ(shows, 1);
    EXPECT_TRUE(form.isNull());
    EXPECT_TRUE(scope.shown->empty());
}

TEST(ExibirFormulario, NonModalShowsAtOnceWhateverTheClocksAndTheFormLivesOn) {
    AttachedModule m;
    ScriptedScope scope;
    engine::sqlite::SqliteConnection::setClockOffsetDays(2);  // two days apart
    int shows = 0;
    auto* form = new TestForm(m.app.mainWindow(), &shows);
    form->closeWhenShown = false;
    QPointer<QWidget> alive(form);
    // Non-modal forms skip the clock comparison, so two days apart bring no warning.
    host::ExibirFormulario(form, false);
    EXPECT_TRUE(scope.shown->empty());
    ASSERT_FALSE(alive.isNull());
    EXPECT_TRUE(form->isVisible());
    form->close();  // closing hides it
    QApplication::processEvents();
    EXPECT_FALSE(alive.isNull());
    EXPECT_FALSE(form->isVisible());
    // The form outlives its closing and is the caller's to delete.
    delete form;
}

TEST(ExibirFormulario, AFailingServerClockDestroysTheFormUnshownAndLeaves) {
    for (bool modal : {true, false}) {
        AttachedModule m;
        m.db.closeHandle();  // the module's borrowed connection goes away
        int shows = 0;
        QPointer<QWidget> form = new TestForm(m.app.mainWindow(), &shows);
        // Both modes read the server clock, so a lost connection throws from either one and the
        // form is destroyed unshown.
        EXPECT_THROW(host::ExibirFormulario(form, modal), engine::DatabaseError);
        EXPECT_TRUE(form.isNull());
        EXPECT_EQ(shows, 0);
    }
}

TEST(ReportEntry, AFailingCreationLeavesTheEntryPointAndKeepsTheReference) {
    host::ModuleRegistry::registerReportForm(
        host::ReportForm::DemonstrativoResultadoExercicio, [](QWidget*) -> QWidget* {
            throw std::runtime_error("ORA-00942: table or view does not exist");
        });
    AttachedModule m;
    ScriptedScope scope;
    // The reference may still name a form from an earlier test; clearing it shows that the failure
    // sets none.
    host::ModuleRegistry::latestReportForm(host::ReportForm::DemonstrativoResultadoExercicio)
        .clear();
    try {
        m.app.showReport(host::ReportForm::DemonstrativoResultadoExercicio, true);
        ADD_FAILURE() << "the failure did not leave the entry point";
    } catch (const std::runtime_error& e) {
        // The creator's exception reaches the caller unchanged.
        EXPECT_STREQ(e.what(), "ORA-00942: table or view does not exist");
    }
    EXPECT_TRUE(
        host::ModuleRegistry::latestReportForm(host::ReportForm::DemonstrativoResultadoExercicio)
            .isNull());
    EXPECT_TRUE(scope.shown->empty());  // the host reports it, not the module
    // The empty factory undoes the registration for later tests.
    host::ModuleRegistry::registerReportForm(host::ReportForm::DemonstrativoResultadoExercicio, {});
}

TEST(ReportEntry, EachCallMakesANewIndependentFormTheReferenceNamingTheLatest) {
    // Static so that the capture-less factory can count the shows.
    static int shows = 0;
    host::ModuleRegistry::registerReportForm(host::ReportForm::BalancoPatrimonialFinanceiro,
                                             [](QWidget* owner) -> QWidget* {
                                                 auto* f = new TestForm(owner, &shows);
                                                 f->closeWhenShown = false;
                                                 return f;
                                             });
    AttachedModule m;
    m.app.showReport(host::ReportForm::BalancoPatrimonialFinanceiro, false);
    QPointer<QWidget> first =
        host::ModuleRegistry::latestReportForm(host::ReportForm::BalancoPatrimonialFinanceiro);
    m.app.showReport(host::ReportForm::BalancoPatrimonialFinanceiro, false);
    QPointer<QWidget> second =
        host::ModuleRegistry::latestReportForm(host::ReportForm::BalancoPatrimonialFinanceiro);
    ASSERT_FALSE(first.isNull());
    ASSERT_FALSE(second.isNull());
    // Each call builds a new form, and the registry names only the latest one.
    EXPECT_NE(first, second);
    EXPECT_TRUE(first->isVisible());
    EXPECT_TRUE(second->isVisible());
    EXPECT_EQ(shows, 2);
    // LibExit closes what is still open before the dialogs go.
    m.app.libExit();
    // Both forms are destroyed by libExit, not only hidden.
    EXPECT_TRUE(first.isNull());
    EXPECT_TRUE(second.isNull());
    host::ModuleRegistry::registerReportForm(host::ReportForm::BalancoPatrimonialFinanceiro, {});
}

}  // namespace
