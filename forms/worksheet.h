#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace forms {

// One sheet of a workbook held in memory: typed cells by zero-based row and column, and column
// widths in characters. Texts live in one buffer of the sheet, so that a large export costs one
// allocation per row rather than one per cell.
class Worksheet {
public:
    enum class CellKind : std::uint8_t { Empty, Number, Text, DateTime };

    // The limits of the workbook format.
    static constexpr int maxRows = 1048576;
    static constexpr int maxColumns = 16384;
    // The width of a column nobody has set (the spreadsheet programs' default).
    static constexpr double defaultColumnWidth = 8.43;

    explicit Worksheet(std::string name);

    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }

    // Forgets every cell and column width; the name stays.
    void clear();

    // Each throws std::out_of_range outside the format's limits. A date-time is a day count
    // since 30 December 1899 with the time of day as the fraction.
    void setNumber(int row, int column, double value);
    void setText(int row, int column, std::string_view text);
    void setDateTime(int row, int column, double days);

    // Rows up to the last one that holds a cell; columns of a row up to its last cell.
    int rowCount() const { return static_cast<int>(rows_.size()); }
    int columnCount(int row) const;
    CellKind kind(int row, int column) const;
    double number(int row, int column) const;  // Number and DateTime cells; else 0
    // Text cells; else empty. The view's characters are followed by a NUL.
    std::string_view text(int row, int column) const;

    double columnWidth(int column) const;
    void setColumnWidth(int column, double width);
    // Widens every column to its longest cell as a spreadsheet program shows it unformatted
    // (texts in characters, numbers in their shortest form, dates as dd/mm/yyyy with the time
    // when there is one), plus a margin of 2, up to `maxWidth`. Columns never narrow.
    void fitColumns(double maxWidth = 60);
    // Columns whose width was set, in ascending order, with their widths.
    std::vector<std::pair<int, double>> columnWidths() const;

private:
    struct Cell {
        CellKind kind = CellKind::Empty;
        std::uint32_t size = 0;  // text length
        union {
            double number = 0;
            std::uint64_t offset;  // text start in texts_
        };
    };
    Cell& at(int row, int column);
    const Cell* find(int row, int column) const;

    std::string name_;
    std::vector<std::vector<Cell>> rows_;
    std::string texts_;           // every text followed by a NUL, for the writer
    std::vector<double> widths_;  // 0: not set
};

}  // namespace forms
