#include "forms/data_grid.h"

#include <QAbstractItemModel>

DataGrid::DataGrid(QWidget* parent) : QTableView(parent) {
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setSelectionMode(QAbstractItemView::SingleSelection);
}

int DataGrid::fieldCount() const { return model() ? model()->columnCount() : 0; }

int DataGrid::selectedIndex() const {
    const int count = fieldCount();
    if (count == 0) return -1;
    const QModelIndex current = currentIndex();
    if (current.isValid()) return current.column();
    return qBound(0, selectedColumn_, count - 1);
}

void DataGrid::setSelectedIndex(int column) {
    const int count = fieldCount();
    if (count == 0 || column < 0 || column >= count) return;
    selectedColumn_ = column;
    if (model()->rowCount() > 0) {
        const int row = currentIndex().isValid() ? currentIndex().row() : 0;
        setCurrentIndex(model()->index(row, column));
    }
}

void DataGrid::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
    QTableView::currentChanged(current, previous);
    if (current.isValid()) selectedColumn_ = current.column();
}
