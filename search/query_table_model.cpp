/*
 * Shows an engine::Query's rows to a Qt view and reads them only as needed. rows_ counts the rows
 * already fetched and announced. fetchMore and fetchUpTo move the query forward and announce new
 * rows through beginInsertRows. Every cell read goes through moveToRow, which moves the query's
 * current row, so the model shares that cursor with any other user of the same query. Tick edits
 * write an integer 1 or 0 into the query's cached field. Closing, rewriting or opening the query
 * must be wrapped in a Change; the outermost Change re-reads the counts and resets the view.
 */
#include "search/query_table_model.h"

#include <QTimer>
#include <climits>
#include <exception>

#include "base/exception_guard.h"
#include "engine/query.h"
#include "engine/value.h"
#include "search/statement_text.h"

namespace search {

QueryTableModel::QueryTableModel(engine::Query& query, QObject* parent)
    : QAbstractTableModel(parent), query_(query) {}

int QueryTableModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : rows_;
}

int QueryTableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : columns_;
}

bool QueryTableModel::moveToRow(int row) const {
    // Rows past rows_ are refused even when the query could read them, so reading a cell never
    // fetches; only fetchUpTo does. The query counts rows from 1, so model row 0 is query row 1.
    if (row < 0 || row >= rows_ || !query_.active()) return false;
    // Rows already read: moving is a look-up, nothing is fetched.
    return query_.moveTo(row + 1);
}

const engine::Value& QueryTableModel::value(int row, int column) const {
    // Out-of-range cells get this reference, so it must outlive the call; a function-local static
    // gives every caller the same default Value.
    static const engine::Value null;
    if (column < 0 || column >= columns_ || !moveToRow(row)) return null;
    return query_.field(column).value();
}

QVariant QueryTableModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rows_ || index.column() >= columns_) return {};
    if (!moveToRow(index.row())) return {};
    const engine::Field& field = query_.field(index.column());
    // The tick column shows only a centred check box: it answers no DisplayRole, so the raw 1 or 0
    // is never drawn as text.
    if (index.column() == checkColumn_) {
        // Anything other than a 1 shows as unchecked, including 0, null and text such as "x".
        if (role == Qt::CheckStateRole) return isOne(field.value()) ? Qt::Checked : Qt::Unchecked;
        if (role == Qt::TextAlignmentRole) return int(Qt::AlignCenter);
        return {};
    }
    switch (role) {
        case Qt::DisplayRole:
            return QString::fromStdString(field.displayText());
        case Qt::TextAlignmentRole: {
            const auto kind = field.value().kind();
            // Integer and float cells are right-aligned; text, null and any other kind are
            // left-aligned.
            const bool number =
                kind == engine::Value::Kind::Float || kind == engine::Value::Kind::Integer;
            return int((number ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
        }
        default:
            return {};
    }
}

QVariant QueryTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole) return {};
    // Row headers get an empty string, so no row numbers are drawn.
    if (orientation == Qt::Vertical) return QString();
    if (section < 0 || section >= columns_) return {};
    if (section == checkColumn_) return checkCaption_;
    return QString::fromStdString(query_.field(section).displayLabel());
}

Qt::ItemFlags QueryTableModel::flags(const QModelIndex& index) const {
    if (!index.isValid()) return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    // Not editable: the tick changes only through CheckStateRole in setData.
    if (index.column() == checkColumn_) f |= Qt::ItemIsUserCheckable;
    return f;
}

bool QueryTableModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (!index.isValid() || index.column() != checkColumn_ || role != Qt::CheckStateRole)
        return false;
    bool done = false;
    // Reached from the grid's own event handling: nothing may escape into it.
    base::ExceptionGuard::run([&] {
        // The view sends the state as an int; any value other than Checked clears the tick.
        setTicked(index.row(), value.toInt() == Qt::Checked);
        done = true;
    });
    // done stays false when setTicked threw, so the view learns that the edit failed.
    return done;
}

// Text is trimmed first, so " 1 " counts. Floats compare exactly, so 1.0000001 does not count.
// Null and other kinds never count.
bool QueryTableModel::isOne(const engine::Value& v) {
    switch (v.kind()) {
        case engine::Value::Kind::Integer:
            return v.integerValue() == 1;
        case engine::Value::Kind::Float:
            return v.floatValue() == 1.0;
        case engine::Value::Kind::Text:
            return trimmed(v.textValue()) == "1";
        default:
            return false;
    }
}

// This is not the negation of isOne: 2 or null is neither one nor zero.
bool QueryTableModel::isZero(const engine::Value& v) {
    switch (v.kind()) {
        case engine::Value::Kind::Integer:
            return v.integerValue() == 0;
        case engine::Value::Kind::Float:
            return v.floatValue() == 0.0;
        case engine::Value::Kind::Text:
            return trimmed(v.textValue()) == "0";
        default:
            return false;
    }
}

bool QueryTableModel::isTicked(int row) const { return isOne(value(row, checkColumn_)); }

// Does nothing when there is no tick column or the row is not read yet. The value is always stored
// as an integer, even when the column held text or a float.
void QueryTableModel::writeTick(int row, int tick) {
    if (checkColumn_ < 0 || !moveToRow(row)) return;
    query_.field(checkColumn_).setValue(engine::Value::fromInteger(tick));
    const QModelIndex i = index(row, checkColumn_);
    emit dataChanged(i, i, {Qt::CheckStateRole});
}

void QueryTableModel::setTicked(int row, bool ticked) { writeTick(row, ticked ? 1 : 0); }

void QueryTableModel::invertTick(int row) {
    writeTick(row, isZero(value(row, checkColumn_)) ? 1 : 0);
}

// Moves the query's cursor over each published row once and stops at the first row it cannot
// reach. Invert decides per row: 0 becomes 1, and anything else (1, 2, null) becomes 0.
void QueryTableModel::tickAll(TickAction action) {
    if (checkColumn_ < 0 || rows_ == 0) return;
    for (int row = 0; row < rows_; ++row) {
        if (!moveToRow(row)) break;
        engine::Field& field = query_.field(checkColumn_);
        int tick = action == TickAction::Set ? 1 : 0;
        if (action == TickAction::Invert) tick = isZero(field.value()) ? 1 : 0;
        field.setValue(engine::Value::fromInteger(tick));
    }
    emit dataChanged(index(0, checkColumn_), index(rows_ - 1, checkColumn_), {Qt::CheckStateRole});
}

QString QueryTableModel::text(int row, int column) const {
    if (column < 0 || column >= columns_ || !moveToRow(row)) return {};
    return QString::fromStdString(query_.field(column).displayText());
}

// A full reset, because the column's flags, header and roles all change. endChange also re-reads
// the row count and fetch state from the query.
void QueryTableModel::setCheckColumn(int column) {
    Change change(*this);
    checkColumn_ = column;
}

bool QueryTableModel::canFetchMore(const QModelIndex& parent) const {
    // exhausted_ starts true, so nothing is fetched until an endChange sees an active query.
    return !parent.isValid() && !exhausted_;
}

void QueryTableModel::fetchMore(const QModelIndex& parent) {
    if (parent.isValid()) return;
    try {
        // One batch more than is known: with 100 rows known, the query is asked to reach row 356.
        fetchUpTo(rows_ + kBatch);
    } catch (...) {
        // The grid asked while painting or scrolling: report once it is done.
        exhausted_ = true;
        // exhausted_ is set first so that the view does not keep calling fetchMore into the same
        // failure. A zero timer hands the captured exception to the handler from the event loop.
        QTimer::singleShot(
            0, [error = std::current_exception()] { base::ExceptionGuard::handle(error); });
    }
}

// Moving to row `rows` makes the query read up to there; false means the result ended sooner.
// publish then announces the rows the query now reports beyond rows_, also when moveTo threw. E.g.
// rows_ 100, asked for 356, and the query then reports 300: exhausted_ is set, rows 100 to 299 are
// inserted, and 300 is returned.
int QueryTableModel::fetchUpTo(int rows) {
    if (exhausted_ || rows <= rows_) return rows_;
    auto publish = [this] {
        const int known = query_.rowsFetched();
        if (known > rows_) {
            beginInsertRows({}, rows_, known - 1);
            rows_ = known;
            endInsertRows();
        }
    };
    try {
        if (!query_.moveTo(rows)) exhausted_ = true;
    } catch (...) {
        exhausted_ = true;
        publish();
        throw;
    }
    publish();
    return rows_;
}

// Reads until the result ends.
int QueryTableModel::fetchAll() { return fetchUpTo(INT_MAX); }

// Changes nest. Only the outermost Change begins the reset, and only the outermost end finishes
// it.
void QueryTableModel::beginChange() {
    if (changeDepth_++ == 0) beginResetModel();
}

void QueryTableModel::endChange() {
    if (--changeDepth_ > 0) return;
    if (query_.active()) {
        columns_ = query_.fieldCount();
        rows_ = query_.rowsFetched();
        // More may be fetched even when the query already holds every row; the next fetchUpTo
        // finds out.
        exhausted_ = false;
    } else {
        columns_ = 0;
        rows_ = 0;
        // A closed query shows no rows and offers nothing to fetch.
        exhausted_ = true;
    }
    endResetModel();
}

// Because the destructor ends the change, a failure while opening still pairs beginResetModel with
// endResetModel.
QueryTableModel::Change::Change(QueryTableModel& model) : model_(model) { model_.beginChange(); }

QueryTableModel::Change::~Change() { model_.endChange(); }

}  // namespace search
