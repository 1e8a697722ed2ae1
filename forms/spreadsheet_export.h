#pragma once

#include <QString>
#include <optional>
#include <string>
#include <string_view>

class QWidget;

namespace engine {
class Query;
}

namespace forms {

class Workbook;
class Worksheet;

// Writing the rows of an open query into a workbook: one row per record under a header row of
// the fields' display names, one column per field. Two flavours, as the print template offers
// them: `exportarExcel` types each cell by what its text looks like and sizes the columns, as a
// spreadsheet program fed cell by cell would; `exportarExcel2` types each cell by its field's
// data type and keeps one workbook across calls.
class SpreadsheetExport {
public:
    // Asks before replacing an existing file; writes the first `columns` fields (0: all) into
    // a new workbook and saves it under `path`; tells the user when done. Throws on any failure
    // (to the module's exception handler); nothing is written then.
    static void exportarExcel(QWidget* parent, engine::Query& query, const QString& path,
                              int columns);
    // Clears the first sheet of `workbook` and fills it, adds one empty sheet, saves under
    // `path` without asking and offers to open the file. Any failure is shown to the user in
    // one message and ends the operation; the file under `path` is then left as it was.
    static void exportarExcel2(QWidget* parent, Workbook& workbook, engine::Query& query,
                               const QString& path);

    // What a null field becomes: what the platform's conversions make of it (0 for numbers and
    // dates, an empty text), or an empty cell.
    enum class Nulls { Converted, Empty };
    // The sheet of exportarExcel2: cells by the fields' data types.
    static void fillByFieldType(engine::Query& query, Worksheet& sheet,
                                Nulls nulls = Nulls::Converted);
    // The sheet of exportarExcel: the header with the first record, cells by their text, widths
    // that only grow.
    static void fillByText(engine::Query& query, Worksheet& sheet, int columns);

    // A text as a number under the module's locale settings (the decimal separator; blanks
    // around, a sign and an exponent allowed; no group separators).
    static std::optional<double> numberFromText(std::string_view text, char decimalSeparator);
    // A text as a date under the short date format (its order of day, month and year and its
    // separator; one- or two-digit years fall in the century window around `currentYear`).
    static std::optional<double> dateFromText(std::string_view text,
                                              const std::string& shortDateFormat, int currentYear);
};

}  // namespace forms
