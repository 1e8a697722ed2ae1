/*
 * Wraps QTableView so its columns follow a QueryModel's fields. The width each field carries is
 * applied again every time the model resets. selectedColumn_ follows the current cell, so a column
 * stays chosen while there are no rows. Header clicks are forwarded as titleClicked, and
 * advanceColumn is the static entry that Enter navigation uses.
 */
#include "forms/data_grid.h"

#include <QAbstractItemModel>
#include <QHeaderView>

#include "forms/query_model.h"

DataGrid::DataGrid(QWidget* parent) : QTableView(parent) {
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setSelectionMode(QAbstractItemView::SingleSelection);
    horizontalHeader()->setSectionsClickable(true);
    horizontalHeader()->setHighlightSections(false);
    connect(horizontalHeader(), &QHeaderView::sectionClicked, this, &DataGrid::titleClicked);
}

void DataGrid::setDataSource(QueryModel* source) {
    setModel(source);
    if (!source) return;
    // Each reset of the query's rows re-applies the widths; a field whose width is negative keeps
    // the width the view gives it.
    connect(source, &QAbstractItemModel::modelReset, this, &DataGrid::applyColumnWidths);
    applyColumnWidths();
}

QueryModel* DataGrid::dataSource() const { return qobject_cast<QueryModel*>(model()); }

void DataGrid::applyColumnWidths() {
    const QueryModel* source = dataSource();
    if (!source) return;
    const auto& columns = source->columns();
    for (std::size_t i = 0; i < columns.size(); ++i)
        if (columns[i].width >= 0) setColumnWidth(static_cast<int>(i), columns[i].width);
}

int DataGrid::fieldCount() const { return model() ? model()->columnCount() : 0; }

int DataGrid::selectedIndex() const {
    const int count = fieldCount();
    if (count == 0) return -1;
    const QModelIndex current = currentIndex();
    if (current.isValid()) return current.column();
    // With no current cell, as in an empty dataset, the remembered column is clamped into range: a
    // remembered 5 with 3 columns gives 2.
    return qBound(0, selectedColumn_, count - 1);
}

bool DataGrid::advanceColumn(QWidget* focused) {
    auto* grid = qobject_cast<DataGrid*>(focused);
    if (!grid) return false;
    const int column = grid->selectedIndex();
    // The move wraps around: with 4 columns, column 3 goes to 0 and column 1 goes to 2.
    grid->setSelectedIndex(column == grid->fieldCount() - 1 ? 0 : column + 1);
    return true;
}

void DataGrid::setSelectedIndex(int column) {
    const int count = fieldCount();
    // A column that is out of range, or a grid with no columns, changes nothing.
    if (count == 0 || column < 0 || column >= count) return;
    selectedColumn_ = column;
    // Without rows the column is only remembered. With rows, the current cell moves to that
    // column, in the current row or else in row 0.
    if (model()->rowCount() > 0) {
        const int row = currentIndex().isValid() ? currentIndex().row() : 0;
        setCurrentIndex(model()->index(row, column));
    }
}

void DataGrid::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
    QTableView::currentChanged(current, previous);
    if (current.isValid()) selectedColumn_ = current.column();
}
