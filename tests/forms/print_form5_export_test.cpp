/*
 * Exports query results through TF_Print_Form5 into workbooks on disk, then reads them back with
 * XlsxReader to check sheet names, cell counts and values. Before each test the fixture creates
 * table t with two rows. exportar_excel2 keeps reusing the form's XLS workbook across calls. After
 * exportar_excel, XLS is left with a single sheet.
 */
#include <gtest/gtest.h>

#include "export_fixture.h"
#include "forms/print_form5.h"
#include "xlsx_reader.h"

namespace {

class PrintFormExportTest : public ExportFixture {
protected:
    void SetUp() override {
        ExportFixture::SetUp();
        exec("create table t (k number, s varchar2(10))");
        exec("insert into t values (1, 'um')");
        exec("insert into t values (2, 'dois')");
    }
};

// A bare template instance keeps its workbook between exports: the n-th file holds
// "Relatório" and n empty sheets; a fresh instance starts again.
TEST_F(PrintFormExportTest, WorkbookLivesAsLongAsTheForm) {
    {
        TF_Print_Form5 form;
        form.exportar_excel2(open("select k, s from t order by k"), path("1.xlsx"));
        form.exportar_excel2(open("select s from t where k = 2"), path("2.xlsx"));
        // Each export on one instance adds a sheet. The first added Sheet2 and the second added
        // Sheet3, so the workbook now holds three.
        EXPECT_EQ(form.XLS.sheetCount(), 3);
    }
    XlsxReader first(path("1.xlsx")), second(path("2.xlsx"));
    ASSERT_TRUE(first.ok() && second.ok());
    EXPECT_EQ(first.sheetNames(), (QStringList{"Relatório", "Sheet2"}));
    EXPECT_EQ(second.sheetNames(), (QStringList{"Relatório", "Sheet2", "Sheet3"}));
    // Two columns by two rows, plus the header row, gives 2 × 3 = 6 cells.
    EXPECT_EQ(first.cells(0).size(), 6u);
    const auto c = second.cells(0);
    ASSERT_EQ(c.size(), 2u);
    EXPECT_EQ(c.at("A2").value, "dois");

    TF_Print_Form5 fresh;
    fresh.exportar_excel2(open("select k from t"), path("3.xlsx"));
    XlsxReader third(path("3.xlsx"));
    ASSERT_TRUE(third.ok());
    EXPECT_EQ(third.sheetNames(), (QStringList{"Relatório", "Sheet2"}));
}

TEST_F(PrintFormExportTest, ExcelThroughTheTemplate) {
    TF_Print_Form5 form;
    form.exportar_excel(open("select s from t order by k"), path("e.xlsx"), 0);
    XlsxReader x(path("e.xlsx"));
    ASSERT_TRUE(x.ok());
    EXPECT_EQ(x.cells(0).at("A3").value, "dois");
    EXPECT_EQ(dialogs->texts(), QStringList{"Relatório exportado com sucesso"});
    EXPECT_EQ(form.XLS.sheetCount(), 1);  // exportar_excel builds its own workbook
}

}  // namespace
