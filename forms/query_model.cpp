#include "forms/query_model.h"

#include "base/exception_guard.h"
#include "engine/query.h"

QueryModel::QueryModel(engine::Query& query, QObject* parent)
    : QAbstractTableModel(parent), query_(&query) {
    beginResetModel();
    reload();
}

void QueryModel::setColumns(std::vector<Column> columns) {
    beginResetModel();
    columns_ = std::move(columns);
    reload();
}

void QueryModel::refresh() {
    beginResetModel();
    reload();
}

void QueryModel::reload() {
    // Called with a reset begun; ends it whatever the query's state.
    rows_ = 0;
    exhausted_ = true;
    if (query_->active()) {
        rows_ = query_->rowsFetched();
        exhausted_ = query_->allFetched();
    }
    endResetModel();
}

engine::Field* QueryModel::fieldOf(int column) const {
    if (!query_->active()) return nullptr;
    if (columns_.empty()) return column < query_->fieldCount() ? &query_->field(column) : nullptr;
    if (column < 0 || column >= static_cast<int>(columns_.size())) return nullptr;
    return query_->findField(columns_[static_cast<std::size_t>(column)].field);
}

std::string QueryModel::fieldName(int column) const {
    if (engine::Field* f = fieldOf(column)) return f->fieldName();
    if (!columns_.empty() && column >= 0 && column < static_cast<int>(columns_.size()))
        return columns_[static_cast<std::size_t>(column)].field;
    return {};
}

int QueryModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : rows_; }

int QueryModel::columnCount(const QModelIndex& parent) const {
    if (parent.isValid()) return 0;
    if (!columns_.empty()) return static_cast<int>(columns_.size());
    return query_->active() ? query_->fieldCount() : 0;
}

QVariant QueryModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rows_) return {};
    if (role == Qt::TextAlignmentRole) {
        if (!columns_.empty())
            return QVariant::fromValue(
                columns_[static_cast<std::size_t>(index.column())].alignment);
        return {};
    }
    if (role != Qt::DisplayRole) return {};
    engine::Field* f = fieldOf(index.column());
    if (!f) return {};
    return QString::fromStdString(
        engine::Field::displayTextOf(query_->fetchedValue(index.row(), f->index())));
}

QVariant QueryModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal)
        return QAbstractTableModel::headerData(section, orientation, role);
    if (role == Qt::TextAlignmentRole) return QVariant::fromValue(Qt::Alignment(Qt::AlignCenter));
    if (role != Qt::DisplayRole) return {};
    if (!columns_.empty()) return columns_[static_cast<std::size_t>(section)].caption;
    if (engine::Field* f = fieldOf(section)) return QString::fromStdString(f->displayLabel());
    return {};
}

bool QueryModel::canFetchMore(const QModelIndex& parent) const {
    return !parent.isValid() && !exhausted_ && query_->active();
}

void QueryModel::fetchMore(const QModelIndex& parent) {
    if (!canFetchMore(parent)) return;
    int known = rows_;
    // A lost connection while scrolling goes to the module's handler; the rows read stay.
    base::ExceptionGuard::run([&] {
        known = query_->fetchUpTo(rows_ + kBatch);
        if (query_->allFetched()) exhausted_ = true;
    });
    if (known <= rows_) {
        exhausted_ = true;
        return;
    }
    beginInsertRows({}, rows_, known - 1);
    rows_ = known;
    endInsertRows();
}

int QueryModel::recordCount() {
    while (canFetchMore({})) fetchMore({});
    return rows_;
}
