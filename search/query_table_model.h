#pragma once

#include <QAbstractTableModel>

namespace engine {
class Query;
class Value;
}  // namespace engine

namespace search {

// The rows of an open query for a grid. Rows are read from the server only as the grid needs
// them (a screenful, then more as the user scrolls), so a statement of millions of rows shows at
// once. One column may show a tick box: ticking edits the query's cached row, never the database.
class QueryTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    // Rows read at a time when the grid asks for more.
    static constexpr int kBatch = 256;
    // Rows read when the query opens: more than a screenful, far fewer than a large result.
    static constexpr int kFirstRows = 100;

    explicit QueryTableModel(engine::Query& query, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    bool canFetchMore(const QModelIndex& parent) const override;
    // A failure while reading is handed to the module's exception handler once the grid's own
    // work is done; the rows read so far stay.
    void fetchMore(const QModelIndex& parent) override;

    // Brackets anything that closes, re-writes or opens the query, also when it fails.
    class Change {
    public:
        explicit Change(QueryTableModel& model);
        ~Change();
        Change(const Change&) = delete;
        Change& operator=(const Change&) = delete;

    private:
        QueryTableModel& model_;
    };

    // The column that shows a tick box (-1: none), and the caption of that column.
    void setCheckColumn(int column);
    int checkColumn() const { return checkColumn_; }
    void setCheckCaption(const QString& caption) { checkCaption_ = caption; }

    // Makes `row` (from 0) the query's current row; false when there is no such row read.
    bool moveToRow(int row) const;
    // The value in the query's cache.
    const engine::Value& value(int row, int column) const;
    // Whether the tick column of `row` holds 1; sets it to 1 or 0 in the query's cache.
    bool isTicked(int row) const;
    void setTicked(int row, bool ticked);
    // Sets the tick column of `row` to 1 when it holds 0 and to 0 otherwise.
    void invertTick(int row);
    // The same for every row read so far, in the query's order, with one notice to the grid.
    enum class TickAction { Set, Clear, Invert };
    void tickAll(TickAction action);
    // The text a grid cell shows for the value (the tick column's value too); empty for null.
    QString text(int row, int column) const;

    // Reads rows until `rows` are known or the result ends; returns the rows now known. Throws
    // what the database throws.
    int fetchUpTo(int rows);
    int fetchAll();
    bool allFetched() const { return exhausted_; }

    static bool isOne(const engine::Value& v);
    static bool isZero(const engine::Value& v);

private:
    void beginChange();
    void endChange();
    void writeTick(int row, int value);

    engine::Query& query_;
    int rows_ = 0;
    int columns_ = 0;
    bool exhausted_ = true;
    int checkColumn_ = -1;
    QString checkCaption_;
    int changeDepth_ = 0;
};

}  // namespace search
