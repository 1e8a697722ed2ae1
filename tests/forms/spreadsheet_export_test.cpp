/*
 * Covers SpreadsheetExport. First it tests the two text parsers, numberFromText and dateFromText,
 * on their own. exportarExcel2 writes into a caller's Workbook and types each cell by its field
 * type. exportarExcel types cells from their text, widens columns and takes a count of leading
 * columns. The fixture fills table t with a full record, an all-null record and a record whose
 * date carries a time of day. Each export is read back with XlsxReader, and the fixture's scripted
 * dialogs capture messages and program launches. The last test has LibreOffice convert a workbook
 * to CSV.
 */
#include "forms/spreadsheet_export.h"

#include <gtest/gtest.h>

#include "export_fixture.h"
#include "forms/workbook.h"
#include "libreoffice_csv.h"
#include "xlsx_reader.h"

using base::UserInteraction;
using engine::DateTime;
using forms::SpreadsheetExport;
using forms::Workbook;

namespace {

const QString kError =
    "Erro ao Gerar Arquivo! Por favor verifique se esta instalado o programa: Office ou "
    "OpenOffice.";
const QString kQuestion = "Exportação concluída! \nDeseja visualizar a planilha?";
const QString kOverwrite =
    "O Arquivo informado já existe. \nDeseja sobrescrever o arquivo existente?";
const QString kExported = "Relatório exportado com sucesso";
const QString kCannotOpen =
    "Não foi possível iniciar o Microsoft Excel ou o OpenOffice.\nVerifique se algum destes "
    "softwares estão instalado!";

// The day serial that date cells are expected to hold. Adding 0.75 gives 18:00 on the same day.
const double kMarch15 = DateTime::fromDate(2024, 3, 15);

// With ',' as the separator, a '.' makes the text fail instead of being read as a decimal point.
// An exponent is accepted with either separator.
TEST(SpreadsheetTextConversion, NumbersUnderTheLocaleSeparator) {
    struct Case {
        const char* text;
        char separator;
        std::optional<double> expected;
    } cases[] = {
        {"123", ',', 123},
        {"00123", ',', 123},  // digits only: the leading zeros go
        {" -1,5 ", ',', -1.5},
        {"+,5", ',', 0.5},
        {"1,5e3", ',', 1500},
        {"2E-2", '.', 0.02},
        {"1.5", ',', std::nullopt},      // the other separator
        {"1.234,5", ',', std::nullopt},  // no group separators
        {"1,2,3", ',', std::nullopt},
        {",", ',', std::nullopt},
        {"1e", ',', std::nullopt},
        {"", ',', std::nullopt},
        {"12abc", ',', std::nullopt},
        {"1e999", ',', std::nullopt},  // no finite double
    };
    for (const Case& c : cases) {
        // An empty optional means the text was rejected. Presence is compared first, then the
        // value when both have one.
        const auto got = SpreadsheetExport::numberFromText(c.text, c.separator);
        EXPECT_EQ(got.has_value(), c.expected.has_value()) << c.text;
        if (got && c.expected) EXPECT_DOUBLE_EQ(*got, *c.expected) << c.text;
    }
}

TEST(SpreadsheetTextConversion, DatesUnderTheShortDateFormat) {
    struct Case {
        const char* text;
        const char* format;
        std::optional<double> expected;
    } cases[] = {
        {"15/03/2024", "dd/mm/yyyy", kMarch15},
        {" 5/3/2024 ", "dd/mm/yyyy", DateTime::fromDate(2024, 3, 5)},
        {"15/03/24", "dd/mm/yyyy", kMarch15},                         // 2026 - 50 = 1976: 2024
        {"15/03/80", "dd/mm/yyyy", DateTime::fromDate(1980, 3, 15)},  // 1980 >= 1976
        {"2024-03-15", "yyyy-mm-dd", kMarch15},
        {"03/15/2024", "mm/dd/yyyy", kMarch15},
        {"31/02/2024", "dd/mm/yyyy", std::nullopt},
        {"15/03/2024 18:00:00", "dd/mm/yyyy", std::nullopt},  // a time of day: not a date
        {"15-03-2024", "dd/mm/yyyy", std::nullopt},
        {"15/03", "dd/mm/yyyy", std::nullopt},
        {"15/03/2024/1", "dd/mm/yyyy", std::nullopt},
        {"115/03/2024", "dd/mm/yyyy", std::nullopt},
        {"//", "dd/mm/yyyy", std::nullopt},
    };
    for (const Case& c : cases) {
        // 2026 is passed as the year that two-digit years are reckoned from, so the results do not
        // depend on the clock.
        const auto got = SpreadsheetExport::dateFromText(c.text, c.format, 2026);
        EXPECT_EQ(got.has_value(), c.expected.has_value()) << c.text;
        if (got && c.expected) EXPECT_EQ(*got, *c.expected) << c.text;
    }
}

// Three records: values, nulls, and a date with a time of day.
class SpreadsheetExportTest : public ExportFixture {
protected:
    void SetUp() override {
        ExportFixture::SetUp();
        exec("create table t (k number, n number(15,2), s varchar2(40), d date, m clob)");
        insert(1, 1234.5, "00123", kMarch15, "memo");
        // Only k is set, so n, s, d and m are null in record 2.
        engine::Query nulls;
        nulls.setSql("insert into t (k) values (2)");
        nulls.execute();
        // Adding 0.75 of a day gives record 3 a time of day of 18:00:00.
        insert(3, -2.25, "x", kMarch15 + 0.75, "outro");
    }
    void insert(int k, double n, const std::string& s, double d, const std::string& m) {
        engine::Query q;
        q.setSql("insert into t values (:k, :n, :s, :d, :m)");
        q.paramByName("k").setFloat(k);
        q.paramByName("n").setFloat(n);
        q.paramByName("s").setText(s);
        q.paramByName("d").setDateTime(d);
        q.paramByName("m").setText(m);
        q.execute();
    }
    // The aliases become the header row. where narrows the rows, which are always ordered by k.
    engine::Query& rows(const std::string& where = "") {
        return open(
            "select n as \"Valor\", s as \"Descrição\", d as \"Data\", m as \"Obs\" "
            "from t " +
            where + " order by k");
    }
};

TEST_F(SpreadsheetExportTest, Excel2TypesCellsByFieldTypeUnderTheHeader) {
    Workbook xls;
    engine::Query& q = rows();
    const QString file = path("rel.xlsx");
    // A null parent widget. The export reads q to its end, as the eof check below confirms.
    SpreadsheetExport::exportarExcel2(nullptr, xls, q, file);

    EXPECT_TRUE(q.eof());
    ASSERT_EQ(dialogs->shown.size(), 1u);
    EXPECT_EQ(dialogs->shown[0].kind, UserInteraction::MessageKind::Question);
    EXPECT_EQ(dialogs->shown[0].title, ".:: Processo Concluído ::.");
    EXPECT_EQ(dialogs->shown[0].text, kQuestion);
    EXPECT_EQ(dialogs->shown[0].buttons,
              int(UserInteraction::Button::Yes) | int(UserInteraction::Button::No));
    EXPECT_TRUE(dialogs->launched.empty());  // answered No
    // The workbook keeps the name of the file it was saved to.
    EXPECT_EQ(xls.fileName(), file.toStdString());

    XlsxReader x(file);
    ASSERT_TRUE(x.ok());
    EXPECT_EQ(x.sheetNames(), (QStringList{"Relatório", "Sheet2"}));
    const auto c = x.cells(0);
    EXPECT_EQ(c.at("A1").value, "Valor");
    EXPECT_EQ(c.at("B1").value, "Descrição");
    EXPECT_EQ(c.at("C1").value, "Data");
    EXPECT_EQ(c.at("D1").value, "Obs");
    // Record 1: a number, digits kept as text, a date, a memo as text.
    EXPECT_EQ(c.at("A2").type, "");
    EXPECT_EQ(c.at("A2").value.toDouble(), 1234.5);
    EXPECT_EQ(c.at("B2").type, "inlineStr");
    EXPECT_EQ(c.at("B2").value, "00123");
    EXPECT_EQ(c.at("C2").value.toDouble(), kMarch15);
    EXPECT_EQ(c.at("C2").format, "dd/mm/yyyy");
    EXPECT_EQ(c.at("D2").value, "memo");
    // Record 2, all null: 0 for the number and the date, nothing for the texts.
    EXPECT_EQ(c.at("A3").value.toDouble(), 0);
    EXPECT_EQ(c.at("C3").value.toDouble(), 0);
    EXPECT_EQ(c.at("C3").format, "dd/mm/yyyy");
    EXPECT_EQ(c.count("B3") + c.count("D3"), 0u);
    // Record 3: a date-time keeps its time of day.
    EXPECT_EQ(c.at("A4").value.toDouble(), -2.25);
    EXPECT_EQ(c.at("C4").value.toDouble(), kMarch15 + 0.75);
    EXPECT_EQ(c.at("C4").format, "dd/mm/yyyy hh:mm:ss");
    // Header 4, record 1's 4, record 2's 2 (A and C) and record 3's 4 give 14 cells.
    EXPECT_EQ(c.size(), 4u + 4u + 2u + 4u);
    // exportarExcel2 sets no column widths and leaves Sheet2 empty.
    EXPECT_TRUE(x.columnWidths(0).empty());
    EXPECT_TRUE(x.cells(1).empty());
}

// Columns the server gives no type (values bound into the statement) take the type of their
// value.
TEST_F(SpreadsheetExportTest, Excel2UntypedColumnsTakeTheirValuesType) {
    engine::Query q;
    // Bound values used as columns, for which the server reports no type, as the assert checks.
    q.setSql("select :n as \"N\", :t as \"T\" from t where k = 1");
    q.paramByName("n").setFloat(1017.5);
    q.paramByName("t").setText("0042");
    q.open();
    ASSERT_EQ(q.field(0).dataType(), engine::FieldType::Unknown);
    Workbook xls;
    SpreadsheetExport::exportarExcel2(nullptr, xls, q, path("soltas.xlsx"));
    XlsxReader x(path("soltas.xlsx"));
    ASSERT_TRUE(x.ok());
    const auto c = x.cells(0);
    EXPECT_EQ(c.at("A2").type, "");
    EXPECT_EQ(c.at("A2").value.toDouble(), 1017.5);
    EXPECT_EQ(c.at("B2").type, "inlineStr");
    EXPECT_EQ(c.at("B2").value, "0042");
}

TEST_F(SpreadsheetExportTest, Excel2OfAnEmptyQueryWritesTheHeaderAlone) {
    Workbook xls;
    // The header is still written when there are no rows, giving 4 cells.
    SpreadsheetExport::exportarExcel2(nullptr, xls, rows("where k > 99"), path("vazio.xlsx"));
    XlsxReader x(path("vazio.xlsx"));
    ASSERT_TRUE(x.ok());
    const auto c = x.cells(0);
    EXPECT_EQ(c.size(), 4u);
    EXPECT_EQ(c.at("A1").value, "Valor");
    EXPECT_EQ(c.at("D1").value, "Obs");
}

// Each export through one workbook refills the first sheet and adds one more empty sheet.
TEST_F(SpreadsheetExportTest, Excel2AgainOnTheSameWorkbookAddsAnEmptySheet) {
    Workbook xls;
    SpreadsheetExport::exportarExcel2(nullptr, xls, rows(), path("um.xlsx"));
    SpreadsheetExport::exportarExcel2(nullptr, xls, open("select k as \"K\" from t where k = 3"),
                                      path("dois.xlsx"));
    XlsxReader x(path("dois.xlsx"));
    ASSERT_TRUE(x.ok());
    EXPECT_EQ(x.sheetNames(), (QStringList{"Relatório", "Sheet2", "Sheet3"}));
    const auto c = x.cells(0);
    ASSERT_EQ(c.size(), 2u);  // nothing left of the first export
    EXPECT_EQ(c.at("A1").value, "K");
    EXPECT_EQ(c.at("A2").value, "3");
    EXPECT_TRUE(x.cells(1).empty());
    EXPECT_TRUE(x.cells(2).empty());
    // Both files remain. The second export leaves the first file alone.
    EXPECT_EQ(files(), (QStringList{"dois.xlsx", "um.xlsx"}));
}

TEST_F(SpreadsheetExportTest, Excel2ReplacesAnExistingFileWithoutAsking) {
    writeFile(path("rel.xlsx"), "old");
    Workbook xls;
    SpreadsheetExport::exportarExcel2(nullptr, xls, rows(), path("rel.xlsx"));
    // Only the view question appears. No overwrite question is asked.
    EXPECT_EQ(dialogs->texts(), QStringList{kQuestion});
    XlsxReader x(path("rel.xlsx"));
    ASSERT_TRUE(x.ok());
    EXPECT_EQ(x.cells(0).at("A2").value.toDouble(), 1234.5);
}

TEST_F(SpreadsheetExportTest, Excel2FailureShowsTheMessageAndWritesNothing) {
    Workbook xls;
    const QString target = unwritableFolder() + "/rel.xlsx";
    // The write fails. The error is shown in an Information box with Ok, and no exception escapes
    // the call.
    SpreadsheetExport::exportarExcel2(nullptr, xls, rows(), target);
    ASSERT_EQ(dialogs->shown.size(), 1u);
    EXPECT_EQ(dialogs->shown[0].kind, UserInteraction::MessageKind::Information);
    EXPECT_EQ(dialogs->shown[0].text, kError);
    EXPECT_EQ(dialogs->shown[0].buttons, int(UserInteraction::Button::Ok));
    EXPECT_FALSE(QFileInfo::exists(target));
    EXPECT_TRUE(files().isEmpty());
}

// Yes opens the file: LibreOffice first, then the desktop's opener, then the warning; the one
// argument is the file's absolute path.
TEST_F(SpreadsheetExportTest, Excel2AnsweredYesOpensTheWorkbook) {
    struct Case {
        QSet<QString> installed;
        QStringList tried;
        bool warned;
    } cases[] = {
        {{"libreoffice"}, {"libreoffice"}, false},
        {{"soffice"}, {"libreoffice", "soffice"}, false},
        {{"xdg-open"}, {"libreoffice", "soffice", "xdg-open"}, false},
        {{}, {"libreoffice", "soffice", "xdg-open"}, true},
    };
    // Typed as a bare name that looks like an option, in the current folder.
    const QString previous = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(out.path()));
    // Restores the working folder even when an ASSERT returns early from the test.
    struct Back {
        QString dir;
        ~Back() { QDir::setCurrent(dir); }
    } back{previous};
    // The expected argument is the absolute path, never the name as typed.
    const QString relative = "-abre.xlsx";
    for (const Case& k : cases) {
        dialogs->shown.clear();
        dialogs->launched.clear();
        dialogs->installed = k.installed;
        dialogs->answers = {UserInteraction::Button::Yes};
        Workbook xls;
        SpreadsheetExport::exportarExcel2(nullptr, xls, rows(), relative);
        QStringList tried;
        // Launches stop at the first program reported as installed. Each attempt gets the same
        // single argument.
        for (const auto& l : dialogs->launched) {
            tried << l.program;
            EXPECT_EQ(l.arguments, QStringList{path("-abre.xlsx")});
        }
        EXPECT_EQ(tried, k.tried);
        if (k.warned) {
            ASSERT_EQ(dialogs->shown.size(), 2u);
            EXPECT_EQ(dialogs->shown[1].kind, UserInteraction::MessageKind::Warning);
            EXPECT_EQ(dialogs->shown[1].title, ".:: Advertência ::.");
            EXPECT_EQ(dialogs->shown[1].text, kCannotOpen);
        } else {
            EXPECT_EQ(dialogs->shown.size(), 1u);
        }
        EXPECT_TRUE(QFileInfo::exists(path("-abre.xlsx")));
    }
}

TEST_F(SpreadsheetExportTest, ExcelTypesCellsByTheirText) {
    engine::Query& q = rows();
    // A column count of 0 writes all four columns here. The test with 2 shows the count limiting
    // the leading columns.
    SpreadsheetExport::exportarExcel(nullptr, q, path("texto.xlsx"), 0);
    EXPECT_TRUE(q.eof());
    EXPECT_EQ(dialogs->texts(), QStringList{kExported});
    EXPECT_EQ(dialogs->shown[0].kind, UserInteraction::MessageKind::Information);

    XlsxReader x(path("texto.xlsx"));
    ASSERT_TRUE(x.ok());
    EXPECT_EQ(x.sheetNames().size(), 1);
    const auto c = x.cells(0);
    EXPECT_EQ(c.at("B1").value, "Descrição");
    EXPECT_EQ(c.at("A2").value.toDouble(), 1234.5);  // "1234,5"
    EXPECT_EQ(c.at("B2").type, "");                  // "00123" became a number
    EXPECT_EQ(c.at("B2").value, "123");
    EXPECT_EQ(c.at("C2").value.toDouble(), kMarch15);  // "15/03/2024"
    EXPECT_EQ(c.at("C2").format, "dd/mm/yyyy");
    EXPECT_EQ(c.at("D2").value, "memo");
    // The null record leaves all four cells out.
    for (const char* empty : {"A3", "B3", "C3", "D3"}) EXPECT_EQ(c.count(empty), 0u) << empty;
    EXPECT_EQ(c.at("A4").value.toDouble(), -2.25);  // "-2,25"
    EXPECT_EQ(c.at("B4").value, "x");
    EXPECT_EQ(c.at("C4").type, "inlineStr");  // a time of day: written as its text
    EXPECT_EQ(c.at("C4").value, "15/03/2024 18:00:00");
    // Widths: "Descrição" (9) gives 9 + 3; "15/03/2024" (10) gives 10 + 10, and the 19
    // characters of the date-time fit in 20. Columns A and D keep the default.
    const auto w = x.columnWidths(0);
    // Keys are 1-based column numbers. Only B and C were widened.
    ASSERT_EQ(w.size(), 2u);
    EXPECT_NEAR(w.at(2), 12, 0.001);
    EXPECT_NEAR(w.at(3), 20, 0.001);
}

TEST_F(SpreadsheetExportTest, ExcelOfAnEmptyQueryHasNoHeader) {
    SpreadsheetExport::exportarExcel(nullptr, rows("where k > 99"), path("vazio.xlsx"), 0);
    XlsxReader x(path("vazio.xlsx"));
    ASSERT_TRUE(x.ok());
    EXPECT_TRUE(x.cells(0).empty());
    EXPECT_EQ(dialogs->texts(), QStringList{kExported});
}

TEST_F(SpreadsheetExportTest, ExcelWritesTheLeadingColumnsItIsGiven) {
    SpreadsheetExport::exportarExcel(nullptr, rows(), path("duas.xlsx"), 2);
    XlsxReader x(path("duas.xlsx"));
    ASSERT_TRUE(x.ok());
    for (const auto& [ref, cell] : x.cells(0))
        EXPECT_TRUE(ref.startsWith('A') || ref.startsWith('B')) << ref.toStdString();

    // 5 exceeds the four columns and -1 is negative. Both throw invalid_argument before any file
    // is written.
    for (int columns : {5, -1}) {
        EXPECT_THROW(
            SpreadsheetExport::exportarExcel(nullptr, rows(), path("demais.xlsx"), columns),
            std::invalid_argument);
    }
    EXPECT_FALSE(QFileInfo::exists(path("demais.xlsx")));
}

// A column only grows: a text longer than the width makes it the text's length + 10.
TEST_F(SpreadsheetExportTest, ExcelColumnWidthsOnlyGrow) {
    struct Case {
        std::vector<int> lengths;
        std::optional<double> width;  // none: the default width
    } cases[] = {
        {{20, 25}, 30},                     // 20 > 8.43: 30; 25 fits
        {{25, 20}, 35},                     //
        {{20, 31}, 41},                     // 31 does not fit in 30
        {{5, 8}, std::nullopt}, {{9}, 19},  // longer than the default 8.43
    };
    exec("create table w (k number, s varchar2(40))");
    int key = 0;
    for (const Case& c : cases) {
        // Each case starts from an empty table. key keeps rising, so every case writes its own
        // file.
        exec("delete from w");
        for (int length : c.lengths)
            exec("insert into w values (" + std::to_string(++key) + ", '" +
                 std::string(static_cast<std::size_t>(length), 'a') + "')");
        const QString file = path(QString("w%1.xlsx").arg(key));
        SpreadsheetExport::exportarExcel(nullptr, open("select s as \"S\" from w order by k"), file,
                                         0);
        XlsxReader x(file);
        ASSERT_TRUE(x.ok());
        const auto w = x.columnWidths(0);
        if (c.width) {
            // Column 1 holds S, the only column.
            ASSERT_EQ(w.count(1), 1u) << c.lengths.size();
            EXPECT_NEAR(w.at(1), *c.width, 0.001) << c.lengths.front();
        } else {
            EXPECT_TRUE(w.empty());
        }
    }
}

TEST_F(SpreadsheetExportTest, ExcelAsksBeforeReplacingAFile) {
    writeFile(path("rel.xlsx"), "old");
    // Answering No leaves the old file untouched.
    dialogs->answers = {UserInteraction::Button::No};
    SpreadsheetExport::exportarExcel(nullptr, rows(), path("rel.xlsx"), 0);
    EXPECT_EQ(dialogs->texts(), QStringList{kOverwrite});
    EXPECT_EQ(dialogs->shown[0].kind, UserInteraction::MessageKind::Warning);
    EXPECT_EQ(readFile(path("rel.xlsx")), "old");

    dialogs->shown.clear();
    dialogs->answers = {UserInteraction::Button::Yes};
    // Answering Yes overwrites the file, then the success message follows.
    SpreadsheetExport::exportarExcel(nullptr, rows(), path("rel.xlsx"), 0);
    EXPECT_EQ(dialogs->texts(), (QStringList{kOverwrite, kExported}));
    XlsxReader x(path("rel.xlsx"));
    ASSERT_TRUE(x.ok());
    EXPECT_EQ(x.cells(0).at("A1").value, "Valor");
    EXPECT_EQ(files(), QStringList{"rel.xlsx"});
}

TEST_F(SpreadsheetExportTest, ExcelFailureReachesTheCallerWithoutAFile) {
    const QString target = unwritableFolder() + "/rel.xlsx";
    // Unlike exportarExcel2, this export lets the write error reach the caller as runtime_error,
    // with the target path in the message.
    try {
        SpreadsheetExport::exportarExcel(nullptr, rows(), target, 0);
        FAIL() << "no error";
    } catch (const std::runtime_error& e) {
        EXPECT_EQ(QString::fromUtf8(e.what()),
                  "Não foi possível gravar o arquivo \"" + target + "\": permissão negada");
    }
    EXPECT_TRUE(dialogs->shown.empty());  // no success message
    EXPECT_FALSE(QFileInfo::exists(target));
}

// A spreadsheet program reads the workbook as written: numbers, dates in the short date
// format, digits kept as text, accents. A null date is day 0, which LibreOffice shows as the
// day the count starts from.
TEST_F(SpreadsheetExportTest, LibreOfficeReadsTheExcel2Workbook) {
    // Fails instead of skipping when the program is absent.
    ASSERT_TRUE(hasLibreOffice())
        << "LibreOffice is missing: scripts/setup installs libreoffice-calc-nogui";
    Workbook xls;
    SpreadsheetExport::exportarExcel2(nullptr, xls, rows(), path("lo.xlsx"));
    QTemporaryDir work;
    // The expected CSV lines are the header, then one line per record. The null record gives 0,
    // two empty texts and the day-0 date.
    EXPECT_EQ(libreOfficeCsv(path("lo.xlsx"), work.path()),
              (QStringList{"Valor,Descrição,Data,Obs", "1234.5,00123,15/03/2024,memo",
                           "0,,30/12/1899,", "-2.25,x,15/03/2024 18:00:00,outro"}));
}

}  // namespace
