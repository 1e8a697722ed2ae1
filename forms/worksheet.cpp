#include "forms/worksheet.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <stdexcept>

namespace forms {

namespace {

void checkCell(int row, int column) {
    if (row < 0 || row >= Worksheet::maxRows || column < 0 || column >= Worksheet::maxColumns)
        throw std::out_of_range("A célula (linha " + std::to_string(row + 1) + ", coluna " +
                                std::to_string(column + 1) +
                                ") está fora dos limites de uma planilha");
}

}  // namespace

Worksheet::Worksheet(std::string name) : name_(std::move(name)) {}

void Worksheet::clear() {
    rows_.clear();
    texts_.clear();
    widths_.clear();
}

Worksheet::Cell& Worksheet::at(int row, int column) {
    checkCell(row, column);
    const auto r = static_cast<std::size_t>(row);
    const auto c = static_cast<std::size_t>(column);
    if (r >= rows_.size()) {
        // Rows of one sheet tend to be alike: size a new row as the last one.
        const std::size_t hint = rows_.empty() ? 0 : rows_.back().size();
        rows_.resize(r + 1);
        rows_[r].reserve(std::max(hint, c + 1));
    }
    std::vector<Cell>& cells = rows_[r];
    if (c >= cells.size()) cells.resize(c + 1);
    return cells[c];
}

const Worksheet::Cell* Worksheet::find(int row, int column) const {
    if (row < 0 || column < 0 || static_cast<std::size_t>(row) >= rows_.size()) return nullptr;
    const std::vector<Cell>& cells = rows_[static_cast<std::size_t>(row)];
    if (static_cast<std::size_t>(column) >= cells.size()) return nullptr;
    return &cells[static_cast<std::size_t>(column)];
}

void Worksheet::setNumber(int row, int column, double value) {
    Cell& cell = at(row, column);
    cell.kind = CellKind::Number;
    cell.number = value;
}

void Worksheet::setDateTime(int row, int column, double days) {
    Cell& cell = at(row, column);
    cell.kind = CellKind::DateTime;
    cell.number = days;
}

void Worksheet::setText(int row, int column, std::string_view text) {
    if (text.size() > UINT32_MAX) throw std::length_error("Texto longo demais para uma célula");
    Cell& cell = at(row, column);
    cell.kind = CellKind::Text;
    cell.size = static_cast<std::uint32_t>(text.size());
    cell.offset = texts_.size();
    texts_.append(text);
    texts_.push_back('\0');
}

int Worksheet::columnCount(int row) const {
    if (row < 0 || static_cast<std::size_t>(row) >= rows_.size()) return 0;
    return static_cast<int>(rows_[static_cast<std::size_t>(row)].size());
}

Worksheet::CellKind Worksheet::kind(int row, int column) const {
    const Cell* cell = find(row, column);
    return cell ? cell->kind : CellKind::Empty;
}

double Worksheet::number(int row, int column) const {
    const Cell* cell = find(row, column);
    if (!cell || (cell->kind != CellKind::Number && cell->kind != CellKind::DateTime)) return 0;
    return cell->number;
}

std::string_view Worksheet::text(int row, int column) const {
    const Cell* cell = find(row, column);
    if (!cell || cell->kind != CellKind::Text) return {};
    return std::string_view(texts_).substr(cell->offset, cell->size);
}

double Worksheet::columnWidth(int column) const {
    if (column >= 0 && static_cast<std::size_t>(column) < widths_.size() &&
        widths_[static_cast<std::size_t>(column)] > 0)
        return widths_[static_cast<std::size_t>(column)];
    return defaultColumnWidth;
}

void Worksheet::setColumnWidth(int column, double width) {
    checkCell(0, column);
    if (!(width > 0)) throw std::invalid_argument("Largura de coluna inválida");
    if (static_cast<std::size_t>(column) >= widths_.size())
        widths_.resize(static_cast<std::size_t>(column) + 1, 0.0);
    widths_[static_cast<std::size_t>(column)] = width;
}

void Worksheet::fitColumns(double maxWidth) {
    std::vector<int> longest;
    for (std::size_t r = 0; r < rows_.size(); ++r) {
        const std::vector<Cell>& cells = rows_[r];
        if (longest.size() < cells.size()) longest.resize(cells.size(), 0);
        for (std::size_t c = 0; c < cells.size(); ++c) {
            const Cell& cell = cells[c];
            int length = 0;
            switch (cell.kind) {
                case CellKind::Empty:
                    break;
                case CellKind::Text:
                    for (std::size_t i = 0; i < cell.size; ++i)
                        if ((static_cast<unsigned char>(texts_[cell.offset + i]) & 0xC0) != 0x80)
                            ++length;
                    break;
                case CellKind::Number: {
                    char buf[64];
                    const auto end = std::to_chars(buf, buf + sizeof buf, cell.number).ptr;
                    length = static_cast<int>(end - buf);
                    break;
                }
                case CellKind::DateTime:
                    length = cell.number == std::floor(cell.number) ? 10 : 19;
                    break;
            }
            longest[c] = std::max(longest[c], length);
        }
    }
    for (std::size_t c = 0; c < longest.size(); ++c) {
        const double wanted = std::min(maxWidth, longest[c] + 2.0);
        if (wanted > columnWidth(static_cast<int>(c))) setColumnWidth(static_cast<int>(c), wanted);
    }
}

std::vector<std::pair<int, double>> Worksheet::columnWidths() const {
    std::vector<std::pair<int, double>> out;
    for (std::size_t c = 0; c < widths_.size(); ++c)
        if (widths_[c] > 0) out.emplace_back(static_cast<int>(c), widths_[c]);
    return out;
}

}  // namespace forms
