#pragma once

#include <QTableView>

// The module's data grid: a table whose columns are the fields of its dataset. It keeps a
// selected column even while the dataset has no rows, as the forms' Enter navigation and title
// clicks work by column.
class DataGrid : public QTableView {
    Q_OBJECT
public:
    explicit DataGrid(QWidget* parent = nullptr);

    // The number of columns (fields) the grid shows.
    int fieldCount() const;
    // The selected column, 0-based; -1 when the grid has no columns.
    int selectedIndex() const;
    void setSelectedIndex(int column);

protected:
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;

private:
    int selectedColumn_ = 0;
};
