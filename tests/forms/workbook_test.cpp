/*
 * Tests the in-memory worksheet model, the workbook's sheet naming and date serials, and saving to
 * disk, with written files checked by reading them back through XlsxReader, which unzips the parts
 * and parses the sheet, style and shared-string XML. Each saving test also lists the folder
 * afterwards, so any temporary file left behind, or any file created by a save that failed, makes
 * it fail. The failure cases expect the exact error text, and they expect that an existing target
 * keeps its contents and permission bits.
 */
#include "forms/workbook.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "forms/file_replacement.h"
#include "xlsx_reader.h"

using forms::FileReplacement;
using forms::Workbook;
using forms::Worksheet;

namespace {

// Hidden and system entries are listed too, so a leftover temporary file whose name starts with a
// dot still shows up in the folder comparisons.
QStringList filesIn(const QString& dir) {
    return QDir(dir).entryList(QDir::Files | QDir::Hidden | QDir::System);
}

// A folder the process cannot create files in, also when it runs as root.
QString unwritableFolder(const QTemporaryDir& scratch) {
    // Permission bits do not stop root from creating files, so a mode-based lock would not work
    // there; sysfs refuses new regular files even to root.
    if (geteuid() == 0) return "/sys";
    const QString dir = scratch.filePath("locked");
    QDir().mkpath(dir);
    // The owner may read and enter the folder but has no write bit, so creating e.xlsx inside it
    // fails with a permission error.
    QFile::setPermissions(dir, QFile::ReadOwner | QFile::ExeOwner);
    return dir;
}

TEST(Worksheet, CellsKeepTheirKindAndValue) {
    Worksheet s("Dados");
    s.setText(0, 0, "Conta");
    s.setNumber(1, 0, 1234.5);
    s.setDateTime(1, 2, 45000.25);
    s.setText(1, 1, "primeiro");
    // Writing a cell again replaces its kind and value, so only "segundo" remains.
    s.setText(1, 1, "segundo");  // overwrite
    // Row count is the highest written row plus one; column count is per row, so row 1, written up
    // to column 2, has 3 columns while row 0 has 1.
    EXPECT_EQ(s.rowCount(), 2);
    EXPECT_EQ(s.columnCount(0), 1);
    EXPECT_EQ(s.columnCount(1), 3);
    EXPECT_EQ(s.kind(0, 0), Worksheet::CellKind::Text);
    EXPECT_EQ(s.text(0, 0), "Conta");
    EXPECT_EQ(s.kind(1, 0), Worksheet::CellKind::Number);
    EXPECT_EQ(s.number(1, 0), 1234.5);
    EXPECT_EQ(s.kind(1, 2), Worksheet::CellKind::DateTime);
    EXPECT_EQ(s.number(1, 2), 45000.25);
    EXPECT_EQ(s.text(1, 1), "segundo");
    // Reading past the written cells, in either direction, gives Empty rather than throwing.
    EXPECT_EQ(s.kind(0, 5), Worksheet::CellKind::Empty);
    EXPECT_EQ(s.kind(7, 0), Worksheet::CellKind::Empty);
    EXPECT_EQ(s.columnWidth(3), Worksheet::defaultColumnWidth);
    s.setColumnWidth(3, 30);
    EXPECT_EQ(s.columnWidth(3), 30);
    // clear() also drops widths set by hand, but keeps the sheet's name.
    s.clear();
    EXPECT_EQ(s.rowCount(), 0);
    EXPECT_EQ(s.columnWidth(3), Worksheet::defaultColumnWidth);
    EXPECT_EQ(s.name(), "Dados");
}

TEST(Worksheet, FittedColumnsTakeTheirLongestCell) {
    Worksheet s("x");
    s.setText(0, 0, "RECEITAS_VENDAS");  // 15 characters
    s.setNumber(1, 0, 503649.25);        // 9
    s.setText(0, 1, "Descrição");        // 9 characters, 11 bytes
    s.setDateTime(0, 2, 45366);          // dd/mm/yyyy: 10
    s.setDateTime(1, 2, 45366.5);        // with the time: 19
    s.setText(0, 3, "x");                // fits in the default width
    s.setText(0, 4, std::string(100, 'a'));
    s.setColumnWidth(5, 40);  // set by hand, wider than its contents
    s.setText(0, 5, "curto");
    s.fitColumns();
    // The expectations imply a fitted width of the longest cell's character count plus 2: column 0
    // is 15 + 2 = 17; column 1 counts characters, not UTF-8 bytes, so 9 + 2 = 11; column 2 is 19 +
    // 2 = 21 for the date-time. The one-letter column stays at the default, 100 characters stop at
    // 60, and a width set by hand that is wider than its contents stays at 40.
    EXPECT_EQ(s.columnWidth(0), 17);
    EXPECT_EQ(s.columnWidth(1), 11);
    EXPECT_EQ(s.columnWidth(2), 21);
    EXPECT_EQ(s.columnWidth(3), Worksheet::defaultColumnWidth);
    EXPECT_EQ(s.columnWidth(4), 60);
    EXPECT_EQ(s.columnWidth(5), 40);
}

TEST(Worksheet, RefusesCellsOutsideTheFormat) {
    Worksheet s("x");
    // maxRows and maxColumns are exclusive bounds, negative indexes are refused, and the last cell
    // inside both bounds is accepted.
    EXPECT_THROW(s.setNumber(Worksheet::maxRows, 0, 1), std::out_of_range);
    EXPECT_THROW(s.setText(0, Worksheet::maxColumns, "a"), std::out_of_range);
    EXPECT_THROW(s.setNumber(-1, 0, 1), std::out_of_range);
    EXPECT_NO_THROW(s.setNumber(Worksheet::maxRows - 1, Worksheet::maxColumns - 1, 1));
}

TEST(Workbook, NewSheetsAreNamedByTheirCount) {
    Workbook wb;
    ASSERT_EQ(wb.sheetCount(), 1);
    EXPECT_EQ(wb.sheet(0).name(), "Sheet1");
    wb.sheet(0).setName("Relatório");
    // New names follow the sheet count, not the existing names, so renaming Sheet1 still leads to
    // Sheet2 next.
    EXPECT_EQ(wb.addSheet().name(), "Sheet2");
    EXPECT_EQ(wb.addSheet().name(), "Sheet3");
    // With three sheets, index 3 is one past the end.
    EXPECT_THROW(wb.sheet(3), std::out_of_range);
}

// Day counts start where 2 is 1 Jan 1900; the file format also counts a 29 Feb 1900 as serial 60,
// so values from 1 to 60 move down by one, from 61 the two counts agree, and 0 stays 0.
TEST(Workbook, SerialDatesCountTheMissingLeapDay) {
    struct Case {
        double days;
        double serial;
    } cases[] = {
        {0, 0},              // null date-time: stays 0
        {2, 1},              // 1 Jan 1900 is serial 1
        {60, 59},            // 28 Feb 1900
        {61, 61},            // 1 Mar 1900: both counts agree from here on
        {45292.5, 45292.5},  // 1 Jan 2024 12:00
    };
    // Printing the input on failure shows which case broke.
    for (const Case& c : cases) EXPECT_EQ(Workbook::serialDate(c.days), c.serial) << c.days;
}

// The round trip covers XML special characters, a number stored with no type attribute, dates
// stored as serials whose style carries a date or date-time format, an empty text that produces no
// cell, a control character, and literal text that matches the "_xHHHH_" escape pattern. The last
// case only survives if the writer escapes its underscore, because XlsxReader::unescaped would
// otherwise decode it.
TEST(Workbook, WrittenFileReadsBackCellForCell) {
    QTemporaryDir dir;
    Workbook wb;
    Worksheet& s = wb.sheet(0);
    s.setName("Relatório");
    s.setText(0, 0, "Descrição & <valor>");
    s.setText(0, 1, "Data");
    s.setNumber(1, 0, -1234.56);
    s.setDateTime(1, 1, 45292);              // 01/01/2024
    s.setDateTime(2, 1, 45292.75);           // 01/01/2024 18:00
    s.setText(2, 0, "");                     // an empty text is an empty cell
    s.setText(3, 0, "tab\there\x01");        // a control character must not break the XML
    s.setText(4, 0, "_x0041_ and _x00e9_");  // looks like the format's own escapes
    s.setColumnWidth(0, 30);
    wb.addSheet();
    const QString path = dir.filePath("a.xlsx");
    wb.save(path.toStdString());

    XlsxReader x(path);
    ASSERT_TRUE(x.ok());
    EXPECT_EQ(x.sheetNames(), (QStringList{"Relatório", "Sheet2"}));
    const auto cells = x.cells(0);
    EXPECT_EQ(cells.at("A1").value, "Descrição & <valor>");
    EXPECT_EQ(cells.at("B1").value, "Data");
    EXPECT_EQ(cells.at("A2").type, "");
    EXPECT_EQ(cells.at("A2").value.toDouble(), -1234.56);
    EXPECT_EQ(cells.at("B2").value.toDouble(), 45292);
    EXPECT_EQ(cells.at("B2").format, "dd/mm/yyyy");
    EXPECT_EQ(cells.at("B3").value.toDouble(), 45292.75);
    EXPECT_EQ(cells.at("B3").format, "dd/mm/yyyy hh:mm:ss");
    EXPECT_EQ(cells.count("A3"), 0u);
    EXPECT_EQ(cells.at("A4").value, "tab\there\x01");
    EXPECT_EQ(cells.at("A5").value, "_x0041_ and _x00e9_");
    // The reader numbers columns from 1, so the width set on column 0 is key 1, and column 1,
    // never set, has no entry.
    EXPECT_NEAR(x.columnWidths(0).at(1), 30, 0.001);
    EXPECT_EQ(x.columnWidths(0).count(2), 0u);
    // The empty second sheet must still be a readable part with no cells.
    EXPECT_TRUE(x.cells(1).empty());
    EXPECT_EQ(filesIn(dir.path()), QStringList{"a.xlsx"});
}

TEST(Workbook, SaveReplacesAnExistingFileKeepingItsPermissions) {
    QTemporaryDir dir;
    const QString path = dir.filePath("b.xlsx");
    {
        QFile old(path);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("not a workbook");
    }
    ::chmod(path.toLocal8Bit().constData(), 0640);
    Workbook wb;
    wb.sheet(0).setNumber(0, 0, 7);
    wb.save(path.toStdString());
    XlsxReader x(path);
    ASSERT_TRUE(x.ok());
    EXPECT_EQ(x.cells(0).at("A1").value, "7");
    struct stat st {};
    ASSERT_EQ(::stat(path.toLocal8Bit().constData(), &st), 0);
    // Saving replaces the file, yet the new file must have the old file's mode.
    EXPECT_EQ(st.st_mode & 0777, 0640u);
    EXPECT_EQ(filesIn(dir.path()), QStringList{"b.xlsx"});
}

// A write that fails half-way leaves the old file untouched and no temporary file behind.
TEST(Workbook, FailedSaveLeavesTheOldFileAndNoLeftovers) {
    QTemporaryDir dir;
    const QString path = dir.filePath("c.xlsx");
    {
        QFile old(path);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("previous contents");
    }
    Workbook wb;
    wb.sheet(0).setText(0, 0, "ok");
    // Row 5 holds a text above the format's per-cell length limit, so save must fail after the
    // first row has already been written.
    wb.sheet(0).setText(5, 0, std::string(40000, 'x'));  // longer than a cell may hold
    try {
        wb.save(path.toStdString());
        FAIL() << "saved a text longer than a cell";
    } catch (const std::runtime_error& e) {
        // The message gives the position from 1: row index 5, column 0 becomes "linha 6, coluna
        // 1".
        EXPECT_NE(std::string(e.what()).find("linha 6, coluna 1"), std::string::npos) << e.what();
    }
    QFile old(path);
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    // The failed save must leave the earlier bytes in place.
    EXPECT_EQ(old.readAll(), "previous contents");
    EXPECT_EQ(filesIn(dir.path()), QStringList{"c.xlsx"});
}

TEST(Workbook, InvalidSheetNameIsAnErrorWithoutAFile) {
    QTemporaryDir dir;
    Workbook wb;
    // A slash is not allowed in a sheet name, and the error must come before any file, even a
    // temporary one, is created.
    wb.sheet(0).setName("a/b");
    EXPECT_THROW(wb.save(dir.filePath("d.xlsx").toStdString()), std::runtime_error);
    EXPECT_TRUE(filesIn(dir.path()).isEmpty());
}

TEST(Workbook, TargetsThatCannotBeWrittenGiveTheReasonAndNoFile) {
    QTemporaryDir dir;
    {
        QFile plain(dir.filePath("plain"));
        ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    }
    // A folder named like the target, so the target path exists without being a file.
    QDir().mkpath(dir.filePath("folder.xlsx"));
    struct Case {
        QString path;
        const char* reason;
    } cases[] = {
        {unwritableFolder(dir) + "/e.xlsx", "permissão negada"},
        {dir.filePath("missing/e.xlsx"), "a pasta não existe"},
        {dir.filePath("plain/e.xlsx"), "o caminho não é uma pasta"},
        {dir.filePath("folder.xlsx"), "o caminho é uma pasta"},
    };
    for (const Case& c : cases) {
        Workbook wb;
        wb.sheet(0).setNumber(0, 0, 1);
        try {
            wb.save(c.path.toStdString());
            ADD_FAILURE() << "saved into " << c.path.toStdString();
        } catch (const std::runtime_error& e) {
            const std::string expected =
                "Não foi possível gravar o arquivo \"" + c.path.toStdString() + "\": " + c.reason;
            // The whole message is compared, so the quoting of the path and the reason wording are
            // both fixed.
            EXPECT_EQ(e.what(), expected);
        }
        // For folder.xlsx the path exists as a folder, so the check is isFile rather than exists.
        EXPECT_FALSE(QFileInfo(c.path).isFile()) << c.path.toStdString();
    }
    // Only the plain file remains; the folders are not listed under the Files filter.
    EXPECT_EQ(filesIn(dir.path()), QStringList{"plain"});
}

TEST(FileReplacement, UncommittedReplacementRemovesItsTemporaryFile) {
    QTemporaryDir dir;
    const std::string target = dir.filePath("f.txt").toStdString();
    std::string temporary;
    {
        // Construction alone creates the temporary file, in the same folder as the target, as the
        // next two checks require.
        FileReplacement r(target);
        temporary = r.temporaryPath();
        EXPECT_TRUE(QFileInfo::exists(QString::fromStdString(temporary)));
        EXPECT_EQ(QFileInfo(QString::fromStdString(temporary)).path(), dir.path());
    }
    // Destruction without a commit deletes the temporary file and never creates the target.
    EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(temporary)));
    EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(target)));
}

}  // namespace
