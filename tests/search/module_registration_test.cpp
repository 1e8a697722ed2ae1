// The module's start-up creates the four dialogs, in order and hidden, and LibExit frees them.
#include <gtest/gtest.h>

#include <QTimer>

#include "engine/query.h"
#include "engine/session.h"
#include "host/data_module_library.h"
#include "host/module_application.h"
#include "search/pesquisa_global.h"
#include "search/pesquisa_global2.h"
#include "search/pesquisa_global5.h"
#include "search/pesquisa_global5_report.h"
#include "search_fixture.h"

namespace {

TEST(SearchDialogsInTheModule, CreatedAtStartUpAndFreedByLibExit) {
    host::ModuleApplication app;
    app.startUp();
    using host::LongLivedDialog;
    QWidget* d1 = app.dialog(LongLivedDialog::PesquisaGlobal);
    QWidget* d2 = app.dialog(LongLivedDialog::PesquisaGlobal2);
    QWidget* d5 = app.dialog(LongLivedDialog::PesquisaGlobal5);
    QWidget* d5r = app.dialog(LongLivedDialog::PesquisaGlobal5Report);
    ASSERT_NE(qobject_cast<TF_PesquisaGlobal*>(d1), nullptr);
    ASSERT_NE(qobject_cast<TF_PesquisaGlobal2*>(d2), nullptr);
    ASSERT_NE(qobject_cast<TF_PesquisaGlobal5*>(d5), nullptr);
    ASSERT_NE(qobject_cast<TF_PesquisaGlobal5Report*>(d5r), nullptr);
    // The module-wide references designate the instances the start-up made.
    EXPECT_EQ(F_PesquisaGlobal.data(), d1);
    EXPECT_EQ(F_PesquisaGlobal2.data(), d2);
    EXPECT_EQ(F_PesquisaGlobal5.data(), d5);
    EXPECT_EQ(F_PesquisaGlobal5Report.data(), d5r);
    for (QWidget* d : {d1, d2, d5, d5r}) {
        EXPECT_FALSE(d->isVisible());
        EXPECT_EQ(d->parentWidget(), app.mainWindow());
        // Nothing touched the database: no query is open.
        EXPECT_FALSE(static_cast<search::SearchDialog*>(d)->Query.active());
    }
    app.libExit();
    EXPECT_TRUE(F_PesquisaGlobal.isNull());
    EXPECT_TRUE(F_PesquisaGlobal2.isNull());
    EXPECT_TRUE(F_PesquisaGlobal5.isNull());
    EXPECT_TRUE(F_PesquisaGlobal5Report.isNull());
    EXPECT_EQ(app.dialog(LongLivedDialog::PesquisaGlobal), nullptr);
    app.libExit();  // a second LibExit frees nothing again
}

}  // namespace

namespace {

// LibExit while a caller has a dialog open: the dialog goes, its Open returns nothing, and
// nothing of the destroyed dialog is touched.
TEST(SearchDialogsInTheModule, LibExitDuringAnOpenEndsItWithNothing) {
    RecordedMessages messages;  // no real box may wait for a click
    ScratchFile file;
    engine::DatabaseHandle* handle =
        engine::Session::defaultSession().open("SQLITE", file.params());
    for (int which = 0; which < 4; ++which) {
        SCOPED_TRACE(which);
        host::ModuleApplication app;
        app.startUp();
        // The module's database component borrows the connection, as after DBSync.
        app.dataModule()->database1().attachHandle(handle);
        if (which == 0) {
            engine::Query create("Data_Base");
            create.setSql("create table pessoa (codigo number(5), nome varchar2(20))");
            create.execute();
        }
        QPointer<QWidget> dialog = app.dialog(static_cast<host::LongLivedDialog>(which));
        ASSERT_TRUE(dialog);
        QTimer poll;
        poll.setInterval(0);
        bool exited = false;
        QObject::connect(&poll, &QTimer::timeout, [&] {
            if (!dialog || !dialog->isVisible()) return;
            poll.stop();
            app.libExit();
            exited = true;
        });
        poll.start();
        const char* sql = "select codigo, nome from pessoa";
        switch (which) {
            case 0:
                F_PesquisaGlobal->Query.setSql(sql);
                EXPECT_TRUE(F_PesquisaGlobal->Open().isNull());
                break;
            case 1:
                EXPECT_TRUE(F_PesquisaGlobal2->Open(sql, 1, 1, 1, pgWordSearch).isNull());
                break;
            case 2:
                EXPECT_TRUE(F_PesquisaGlobal5->Open(sql, 1, 1, 1, pgWordSearch, "").isNull());
                break;
            case 3:
                F_PesquisaGlobal5Report->parametrosPesquisa.Sql = sql;
                EXPECT_EQ(F_PesquisaGlobal5Report->Open(), std::nullopt);
                break;
        }
        EXPECT_TRUE(exited);
        EXPECT_TRUE(dialog.isNull());
    }
    engine::Session::defaultSession().close(handle);
    EXPECT_TRUE(messages.texts().isEmpty()) << messages.texts().join("|").toStdString();
}

}  // namespace
