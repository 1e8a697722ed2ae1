/*
 * Writes an open query into a Workbook sheet and offers the saved file to the user. Two fill paths
 * share the engine's Query cursor. fillByText gives a cell a number or date type only when its
 * display text parses as one under the locale's decimal separator and short date format, and
 * widens columns as it goes. fillByFieldType takes each cell's type from its field's data type.
 * Both fill paths move the query to its first record and leave it at eof. The public entry points
 * choose a fill path, save the workbook and show the result to the user.
 */
#include "forms/spreadsheet_export.h"

#include <QCoreApplication>
#include <charconv>
#include <cmath>
#include <stdexcept>
#include <vector>

#include "base/user_interaction.h"
#include "engine/date_time.h"
#include "engine/format_settings.h"
#include "engine/query.h"
#include "engine/text_rules.h"
#include "forms/export_messages.h"
#include "forms/spreadsheet_opener.h"
#include "forms/wait_cursor.h"
#include "forms/workbook.h"

namespace forms {

using base::UserInteraction;
using engine::FieldType;

namespace {

// Characters, not bytes: the width of a column counts what the user reads.
int characterCount(std::string_view utf8) {
    // Counts UTF-8 lead bytes only: continuation bytes have the form 10xxxxxx, so "ção" is 5 bytes
    // but counts as 3.
    int n = 0;
    for (const char c : utf8)
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++n;
    return n;
}

// Only spaces and tabs are stripped, so a text with a newline fails both parsers and stays text.
std::string_view trimmed(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

int currentYear() { return engine::DateTime::toCivil(engine::DateTime::nowLocal()).year; }

// A field the server gave no type (a bound value selected as a column, for one) takes the
// type of the value it holds.
FieldType typeOf(const engine::Field& f) {
    if (f.dataType() != FieldType::Unknown) return f.dataType();
    switch (f.value().kind()) {
        case engine::Value::Kind::Float:
            return FieldType::Float;
        case engine::Value::Kind::Integer:
            return FieldType::Integer;
        case engine::Value::Kind::DateTime:
            return FieldType::DateTime;
        // Null values and texts land here too and are written through the String branch.
        default:
            return FieldType::String;
    }
}

}  // namespace

// Rebuilds the number with '.' so that std::from_chars, which ignores the locale, can parse it.
// Example with ',' as separator: " -1,5e3 " is trimmed, becomes "-1.5e3" and gives -1500; "1.234"
// stops at '.' and is rejected.
std::optional<double> SpreadsheetExport::numberFromText(std::string_view text,
                                                        char decimalSeparator) {
    text = trimmed(text);
    std::string plain;  // the same number with '.' for the parser
    std::size_t i = 0;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        // A '+' is dropped because std::from_chars does not accept a leading plus sign.
        if (text[i] == '-') plain += '-';
        ++i;
    }
    int digits = 0;
    bool separator = false;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (isDigit(c)) {
            ++digits;
            plain += c;
        } else if (c == decimalSeparator && !separator) {
            separator = true;
            plain += '.';
        } else {
            break;
        }
    }
    // A sign or separator with no digit, such as "-" or ",", is not a number.
    if (digits == 0) return std::nullopt;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        plain += 'e';
        ++i;
        if (i < text.size() && (text[i] == '+' || text[i] == '-')) plain += text[i++];
        int exponentDigits = 0;
        for (; i < text.size() && isDigit(text[i]); ++i, ++exponentDigits) plain += text[i];
        // "1e" or "1e+" has no exponent digits and is rejected rather than read as 1.
        if (exponentDigits == 0) return std::nullopt;
    }
    // Any text left over, as in "12 kg", makes the whole text a non-number.
    if (i != text.size()) return std::nullopt;
    double value = 0;
    const auto [end, error] = std::from_chars(plain.data(), plain.data() + plain.size(), value);
    // Overflow such as "1e999" shows up as an error from from_chars, and the finite check adds a
    // further guard.
    if (error != std::errc() || end != plain.data() + plain.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

// Example with the format "dd/mm/yyyy": the order is "dmy" and the separator '/', so "5/3/24"
// gives day 5, month 3 and year 24.
std::optional<double> SpreadsheetExport::dateFromText(std::string_view text,
                                                      const std::string& shortDateFormat,
                                                      int year) {
    // The order of day, month and year and the separator, as the format writes them.
    std::string order;
    char separator = 0;
    for (const char ch : shortDateFormat) {
        const char lower = engine::lowerAscii(ch);
        if (lower == 'd' || lower == 'm' || lower == 'y') {
            // Repeated letters ("dd", "yyyy") add their part only once.
            if (order.find(lower) == std::string::npos) order += lower;
        } else if (!separator) {
            separator = ch;
        }
    }
    // A format without all three parts, or without a separator, cannot be used to read dates.
    if (order.size() != 3 || !separator) return std::nullopt;
    text = trimmed(text);
    int parts[3] = {0, 0, 0};
    int lengths[3] = {0, 0, 0};
    int part = 0;
    for (const char c : text) {
        if (c == separator) {
            // A third separator would index past the three parts, so it is rejected before any
            // access.
            if (++part > 2) return std::nullopt;
        } else if (isDigit(c)) {
            // Each part is capped at four digits, which also keeps the value from overflowing int.
            if (++lengths[part] > 4) return std::nullopt;
            parts[part] = parts[part] * 10 + (c - '0');
        } else {
            return std::nullopt;
        }
    }
    if (part != 2) return std::nullopt;
    int day = 0, month = 0, y = 0, yearDigits = 0;
    for (int k = 0; k < 3; ++k) {
        if (lengths[k] == 0) return std::nullopt;
        const char which = order[static_cast<std::size_t>(k)];
        // Day and month allow at most two digits; only the year may have three or four.
        if (which != 'y' && lengths[k] > 2) return std::nullopt;
        if (which == 'd') day = parts[k];
        if (which == 'm') month = parts[k];
        if (which == 'y') {
            y = parts[k];
            yearDigits = lengths[k];
        }
    }
    // With year 2025 the threshold is 1975: 24 becomes 1924, which is below 1975, so it becomes
    // 2024; 80 becomes 1980 and stays.
    if (yearDigits <= 2) {
        // The fifty years either side of this one.
        const int threshold = year - 50;
        y += threshold / 100 * 100;
        if (y < threshold) y += 100;
    }
    // Impossible dates such as 31/02 return nothing, so the cell falls back to text.
    if (!engine::DateTime::isValidDate(y, month, day)) return std::nullopt;
    return engine::DateTime::fromDate(y, month, day);
}

void SpreadsheetExport::fillByFieldType(engine::Query& query, Worksheet& sheet, Nulls nulls) {
    const int fields = query.fieldCount();
    // The header is written even when the query has no records, unlike fillByText.
    query.first();
    for (int c = 0; c < fields; ++c) sheet.setText(0, c, query.field(c).displayLabel());
    std::vector<engine::Field*> columns;
    // Field pointers are looked up once per column instead of once per cell.
    for (int c = 0; c < fields; ++c) columns.push_back(&query.field(c));
    for (int r = 1; !query.eof(); ++r, query.next()) {
        for (int c = 0; c < fields; ++c) {
            const engine::Field& f = *columns[static_cast<std::size_t>(c)];
            // In Empty mode a null field writes nothing, and the cell stays empty.
            if (nulls == Nulls::Empty && f.isNull()) continue;
            // Nulls become what the platform's conversions make of them: 0, or an empty text.
            switch (typeOf(f)) {
                case FieldType::Float:
                    sheet.setNumber(r, c, f.asFloat());
                    break;
                case FieldType::Integer:
                    sheet.setNumber(r, c, static_cast<double>(f.asInteger()));
                    break;
                case FieldType::Date:
                case FieldType::DateTime:
                    sheet.setDateTime(r, c, f.asDateTime());
                    break;
                default: {
                    const engine::Value& v = f.value();
                    // A text value is passed through directly; other non-null kinds go through the
                    // field's display conversion.
                    if (v.kind() == engine::Value::Kind::Text)
                        sheet.setText(r, c, v.textValue());  // the display text, uncopied
                    else if (v.isNull())
                        sheet.setText(r, c, {});
                    else
                        sheet.setText(r, c, f.displayText());
                    break;
                }
            }
        }
    }
}

void SpreadsheetExport::fillByText(engine::Query& query, Worksheet& sheet, int columns) {
    const char decimalSeparator = engine::FormatSettings::decimalSeparator();
    const std::string dateFormat = engine::FormatSettings::shortDateFormat();
    const int year = currentYear();
    query.first();
    for (int r = 1; !query.eof(); ++r, query.next()) {
        for (int c = 0; c < columns; ++c) {
            const engine::Field& f = query.field(c);
            // Column widths only grow: a header or value longer than the current width resets it
            // to its length plus a margin.
            if (r == 1) {
                // The header comes with the first record: an empty query has none.
                const std::string& name = f.displayLabel();
                const int length = characterCount(name);
                if (sheet.columnWidth(c) < length) sheet.setColumnWidth(c, length + 3);
                sheet.setText(0, c, name);
            }
            if (f.isNull()) {
                sheet.setText(r, c, {});
                continue;
            }
            const std::string text = f.displayText();
            const int length = characterCount(text);
            if (sheet.columnWidth(c) < length) sheet.setColumnWidth(c, length + 10);
            // Numbers are tried before dates, so "2024" becomes a number and "1/2/2024" becomes a
            // date when '/' is the date separator.
            if (const auto number = numberFromText(text, decimalSeparator))
                sheet.setNumber(r, c, *number);
            else if (const auto date = dateFromText(text, dateFormat, year))
                sheet.setDateTime(r, c, *date);
            else
                sheet.setText(r, c, text);
        }
    }
}

void SpreadsheetExport::exportarExcel(QWidget* parent, engine::Query& query, const QString& path,
                                      int columns) {
    // When the user declines to overwrite, nothing is read or written.
    if (!ExportMessages::confirmOverwrite(parent, path)) return;
    if (columns == 0) columns = query.fieldCount();
    // The check runs before the workbook exists, so a bad count leaves the file untouched.
    if (columns < 0 || columns > query.fieldCount())
        throw std::invalid_argument(QStringLiteral("Número de colunas inválido: %1 (a consulta "
                                                   "tem %2 campos).")
                                        .arg(columns)
                                        .arg(query.fieldCount())
                                        .toStdString());
    Workbook workbook;
    workbook.sheet(0).setName("Planilha1");
    workbook.setDateFormat(engine::FormatSettings::shortDateFormat());
    {
        // The cursor is scoped, so it is restored before the completion message appears.
        WaitCursor wait;
        fillByText(query, workbook.sheet(0), columns);
        workbook.save(path.toStdString());
    }
    ExportMessages::exported(parent);
}

void SpreadsheetExport::exportarExcel2(QWidget* parent, Workbook& workbook, engine::Query& query,
                                       const QString& path) {
    UserInteraction& ui = UserInteraction::current();
    try {
        {
            WaitCursor wait;
            Worksheet& first = workbook.sheet(0);
            first.clear();
            workbook.setFileName(path.toStdString());
            // The added sheet is named from the sheet count, so a workbook holding one sheet gains
            // "Sheet2".
            workbook.addSheet();
            first.setName("Relatório");
            const std::string dateFormat = engine::FormatSettings::shortDateFormat();
            workbook.setDateFormat(dateFormat);
            // Values with a time of day use the date format followed by the time.
            workbook.setDateTimeFormat(dateFormat + " hh:mm:ss");
            fillByFieldType(query, first);
            workbook.save(path.toStdString());
        }
        // The question is asked after the wait cursor's scope has ended, so the normal cursor
        // shows during it.
        const auto answer =
            ui.message(parent, UserInteraction::MessageKind::Question,
                       QStringLiteral(".:: Processo Concluído ::."),
                       QStringLiteral("Exportação concluída! \nDeseja visualizar a planilha?"),
                       int(UserInteraction::Button::Yes) | int(UserInteraction::Button::No));
        if (answer == UserInteraction::Button::Yes)
            SpreadsheetOpener::open(parent, QString::fromStdString(workbook.fileName()));
    } catch (...) {
        ui.message(parent, UserInteraction::MessageKind::Information,
                   QCoreApplication::translate("MessageDialog", "Information"),
                   QStringLiteral("Erro ao Gerar Arquivo! Por favor verifique se esta instalado o "
                                  "programa: Office ou OpenOffice."),
                   int(UserInteraction::Button::Ok));
    }
}

}  // namespace forms
