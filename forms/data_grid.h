#pragma once

#include <QTableView>

class QueryModel;

// The module's data grid: a table whose columns are the fields of its data source. It keeps a
// selected column even while the dataset has no rows, as the forms' Enter navigation and title
// clicks work by column.
class DataGrid : public QTableView {
    Q_OBJECT
public:
    explicit DataGrid(QWidget* parent = nullptr);

    // The query rows the grid shows (null: a model that is not a query's).
    void setDataSource(QueryModel* source);
    QueryModel* dataSource() const;

    // The number of columns (fields) the grid shows.
    int fieldCount() const;
    // The selected column, 0-based; -1 when the grid has no columns.
    int selectedIndex() const;
    void setSelectedIndex(int column);
    // Enter in a form: when `focused` is a data grid, selects its next column (from the last
    // back to the first) and says so; the grid gets the Enter as well.
    static bool advanceColumn(QWidget* focused);

signals:
    // A click on a column's title.
    void titleClicked(int column);

protected:
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;

private:
    void applyColumnWidths();

    int selectedColumn_ = 0;
};
