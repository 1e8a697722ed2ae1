// The module's start-up creates the four dialogs, in order and hidden, and LibExit frees them.
#include <gtest/gtest.h>

#include "host/module_application.h"
#include "search/pesquisa_global.h"
#include "search/pesquisa_global2.h"
#include "search/pesquisa_global5.h"
#include "search/pesquisa_global5_report.h"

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
