/*
 * Keeps sheets in memory and writes them with libxlsxwriter only in save(). save() writes to a
 * FileReplacement temporary file, streams the rows in order and commits only after the library has
 * closed the file without error. writeCell maps each Worksheet cell to the matching libxlsxwriter
 * call. errorText turns library codes into Portuguese messages.
 */
#include "forms/workbook.h"

#include <xlsxwriter.h>

#include <cctype>
#include <cerrno>
#include <cmath>
#include <stdexcept>

#include "forms/file_replacement.h"

namespace forms {

namespace {

// Row and column numbers are shown 1-based, as a spreadsheet shows them.
std::string cellName(int row, int column) {
    return "linha " + std::to_string(row + 1) + ", coluna " + std::to_string(column + 1);
}

std::string errorText(lxw_error error) {
    switch (error) {
        case LXW_ERROR_MEMORY_MALLOC_FAILED:
            return "memória insuficiente";
        case LXW_ERROR_CREATING_TMPFILE:
            return "não foi possível criar um arquivo temporário";
        case LXW_ERROR_MAX_STRING_LENGTH_EXCEEDED:
            return "o texto passa de 32.767 caracteres";
        case LXW_ERROR_SHEETNAME_LENGTH_EXCEEDED:
            return "o nome da planilha passa de 31 caracteres";
        case LXW_ERROR_INVALID_SHEETNAME_CHARACTER:
            return "o nome da planilha tem caracteres inválidos";
        case LXW_ERROR_SHEETNAME_START_END_APOSTROPHE:
            return "o nome da planilha começa ou termina com apóstrofo";
        case LXW_ERROR_SHEETNAME_ALREADY_USED:
            return "o nome da planilha já existe";
        default:
            // For codes without a message of their own, the library's own text is returned.
            return lxw_strerror(error);
    }
}

// Closes the libxlsxwriter workbook if saving stops half-way (it frees its memory and temporary
// files; what it wrote goes with the replacement's temporary file).
struct LxwWorkbook {
    lxw_workbook* handle;
    ~LxwWorkbook() {
        // A null handle means the workbook has already been closed, so it is never closed twice.
        if (handle) workbook_close(handle);
    }
};

// The format reads "_xHHHH_" in a text as an escaped character; a text that holds such a
// sequence literally gets its underscore escaped, so it reads back as written. Empty when the
// text needs nothing.
std::string escapedText(std::string_view text) {
    auto isHex = [](char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; };
    auto escapeAt = [&](std::size_t i) {
        return i + 7 <= text.size() && text[i] == '_' && text[i + 1] == 'x' && isHex(text[i + 2]) &&
               isHex(text[i + 3]) && isHex(text[i + 4]) && isHex(text[i + 5]) && text[i + 6] == '_';
    };
    std::string out;
    std::size_t copied = 0;
    // Example: "a_x0041_b" holds the escape at index 1 and becomes "a_x005F_x0041_b", where
    // "_x005F_" is the underscore itself.
    for (std::size_t i = text.find("_x"); i != std::string_view::npos; i = text.find("_x", i + 1)) {
        if (!escapeAt(i)) continue;
        out.append(text.substr(copied, i - copied));
        out += "_x005F";
        copied = i;
    }
    // When no escape was found, the empty result tells the caller to write the original text.
    if (copied == 0 && out.empty()) return {};
    out.append(text.substr(copied));
    return out;
}

void writeCell(lxw_worksheet* ws, const Worksheet& sheet, int r, int c, lxw_format* date,
               lxw_format* dateTime) {
    const auto row = static_cast<lxw_row_t>(r);
    const auto col = static_cast<lxw_col_t>(c);
    lxw_error error = LXW_NO_ERROR;
    switch (sheet.kind(r, c)) {
        case Worksheet::CellKind::Empty:
            return;
        case Worksheet::CellKind::Number: {
            const double v = sheet.number(r, c);
            if (std::isfinite(v))
                error = worksheet_write_number(ws, row, col, v, nullptr);
            else  // the format has no infinities; keep the value readable
                error = worksheet_write_string(ws, row, col,
                                               std::isnan(v) ? "NaN"
                                               : v > 0       ? "Infinito"
                                                             : "-Infinito",
                                               nullptr);
            break;
        }
        case Worksheet::CellKind::DateTime: {
            const double days = sheet.number(r, c);
            // Example: 45000.0 takes the date format, while 45000.5 (midday) takes the date-time
            // format.
            const bool wholeDay = days == std::floor(days);
            error = worksheet_write_number(ws, row, col, Workbook::serialDate(days),
                                           wholeDay ? date : dateTime);
            break;
        }
        case Worksheet::CellKind::Text:
            // Empty texts leave the cell empty, as the writer does anyway.
            {
                const std::string_view text = sheet.text(r, c);
                const std::string escaped = escapedText(text);
                error = worksheet_write_string(
                    ws, row, col, escaped.empty() ? text.data() : escaped.c_str(), nullptr);
                break;
            }
    }
    if (error != LXW_NO_ERROR)
        throw std::runtime_error("Planilha \"" + sheet.name() + "\", " + cellName(r, c) + ": " +
                                 errorText(error));
}

}  // namespace

Workbook::Workbook() { sheets_.push_back(std::make_unique<Worksheet>("Sheet1")); }

Workbook::~Workbook() = default;

Worksheet& Workbook::sheet(int index) {
    if (index < 0 || index >= sheetCount())
        throw std::out_of_range("A pasta de trabalho não tem a planilha " +
                                std::to_string(index + 1));
    return *sheets_[static_cast<std::size_t>(index)];
}

const Worksheet& Workbook::sheet(int index) const {
    // Reuses the non-const overload so both share the same bounds check.
    return const_cast<Workbook*>(this)->sheet(index);
}

Worksheet& Workbook::addSheet() { return addSheet("Sheet" + std::to_string(sheetCount() + 1)); }

Worksheet& Workbook::addSheet(std::string name) {
    sheets_.push_back(std::make_unique<Worksheet>(std::move(name)));
    return *sheets_.back();
}

// Example: day 60 becomes serial 59, and day 61 and later stay the same; days below 1 are not
// changed.
double Workbook::serialDate(double days) {
    // Day 1 is 31 December 1899 here and 1 January 1900 there; from 1 March 1900 (day 61) on
    // the two counts meet again.
    return days >= 1 && days < 61 ? days - 1 : days;
}

void Workbook::save(const std::string& path) const {
    FileReplacement file(path);
    // Rows are replayed in order, so the writer can stream each one to disk at once.
    lxw_workbook_options options{};
    options.constant_memory = LXW_TRUE;
    // In constant-memory mode each row is flushed to disk once a later row is started, so rows
    // must be written in ascending order, as the loops below do.
    LxwWorkbook wb{workbook_new_opt(file.temporaryPath().c_str(), &options)};
    if (!wb.handle) throw std::runtime_error(errorText(LXW_ERROR_MEMORY_MALLOC_FAILED));

    lxw_format* date = workbook_add_format(wb.handle);
    lxw_format* dateTime = workbook_add_format(wb.handle);
    if (!date || !dateTime) throw std::runtime_error(errorText(LXW_ERROR_MEMORY_MALLOC_FAILED));
    format_set_num_format(date, dateFormat_.c_str());
    format_set_num_format(dateTime, dateTimeFormat_.c_str());

    for (const auto& sheet : sheets_) {
        // Validating first gives the specific reason a name is refused, which the add call alone
        // does not report.
        const lxw_error nameError = workbook_validate_sheet_name(wb.handle, sheet->name().c_str());
        if (nameError != LXW_NO_ERROR)
            throw std::runtime_error("Planilha \"" + sheet->name() + "\": " + errorText(nameError));
        lxw_worksheet* ws = workbook_add_worksheet(wb.handle, sheet->name().c_str());
        if (!ws) throw std::runtime_error(errorText(LXW_ERROR_MEMORY_MALLOC_FAILED));
        // Widths are set before any cell is written.
        for (const auto& [column, width] : sheet->columnWidths())
            worksheet_set_column(ws, static_cast<lxw_col_t>(column), static_cast<lxw_col_t>(column),
                                 width, nullptr);
        const int rows = sheet->rowCount();
        for (int r = 0; r < rows; ++r) {
            const int columns = sheet->columnCount(r);
            for (int c = 0; c < columns; ++c) writeCell(ws, *sheet, r, c, date, dateTime);
        }
    }

    // errno is cleared before the close and read right after it, so the system error belongs to
    // this write and not to an earlier call.
    errno = 0;
    const lxw_error error = workbook_close(wb.handle);
    const int systemError = errno;
    // The handle is cleared so the guard does not close the workbook a second time.
    wb.handle = nullptr;
    if (error == LXW_ERROR_CREATING_XLSX_FILE && systemError != 0)
        throw std::runtime_error(FileReplacement::failureText("gravar", path, systemError));
    if (error != LXW_NO_ERROR)
        throw std::runtime_error("Não foi possível gravar o arquivo \"" + path +
                                 "\": " + errorText(error));
    // The file under `path` is replaced only here, after every step has succeeded.
    file.commit();
}

}  // namespace forms
