#pragma once

#include <QAbstractTableModel>
#include <QString>
#include <string>
#include <vector>

namespace engine {
class Query;
class Field;
}  // namespace engine

// The data source between a query and a grid: the open query's rows, read from the server in
// batches as the grid scrolls. Columns are either given (caption, field, width, alignment) or,
// when none are, one per field of the open query. Whoever closes, re-writes or opens the query
// brackets it with a Change, so that the grid lets go of the old rows first.
class QueryModel : public QAbstractTableModel {
    Q_OBJECT
public:
    static constexpr int kBatch = 256;

    struct Column {
        QString caption;
        std::string field;
        int width = -1;  // pixels; -1: the grid decides
        Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter;
    };

    explicit QueryModel(engine::Query& query, QObject* parent = nullptr);

    engine::Query& query() const { return *query_; }
    void setColumns(std::vector<Column> columns);
    const std::vector<Column>& columns() const { return columns_; }
    // The field a column shows, as the query reports it (the given name when the query is
    // closed).
    std::string fieldName(int column) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    bool canFetchMore(const QModelIndex& parent) const override;
    void fetchMore(const QModelIndex& parent) override;

    // Every row of the query (reads the rest from the server).
    int recordCount();

    class Change {
    public:
        explicit Change(QueryModel& model) : model_(model) { model_.beginResetModel(); }
        ~Change() { model_.reload(); }
        Change(const Change&) = delete;
        Change& operator=(const Change&) = delete;

    private:
        QueryModel& model_;
    };
    // Takes the query's state as it is now (opened or closed since).
    void refresh();

private:
    void reload();
    engine::Field* fieldOf(int column) const;

    engine::Query* query_;
    std::vector<Column> columns_;
    int rows_ = 0;
    bool exhausted_ = true;
};
