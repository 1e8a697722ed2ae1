#include "report/query_pipeline.h"

#include "engine/field.h"
#include "engine/query.h"

namespace report {

QueryPipeline::QueryPipeline(QString name, engine::Query& query)
    : name_(std::move(name)), query_(&query) {}

void QueryPipeline::first() {
    if (query_->active()) query_->first();
}

void QueryPipeline::next() {
    if (query_->active()) query_->next();
}

bool QueryPipeline::eof() const { return !query_->active() || query_->eof(); }

int QueryPipeline::position() const { return query_->active() ? query_->recNo() : 0; }

void QueryPipeline::seek(int position) {
    if (query_->active() && position > 0) query_->moveTo(position);
}

engine::Field* QueryPipeline::lookup(const QString& field) const {
    if (!query_->active()) return nullptr;
    // The owner may have closed and reopened the query since: a remembered column counts only
    // while the query still has it at the same place.
    auto it = fields_.constFind(field);
    if (it != fields_.cend() && it->index >= 0 && it->index < query_->fieldCount()) {
        engine::Field& f = query_->field(it->index);
        if (f.fieldName() == it->name) return &f;
    }
    engine::Field* f = query_->findField(field.toStdString());
    if (f) fields_.insert(field, Slot{f->index(), f->fieldName()});
    return f;
}

engine::Value QueryPipeline::value(const QString& field) const {
    engine::Field* f = lookup(field);
    if (!f || query_->eof() || query_->recNo() == 0) return {};
    return f->value();
}

bool QueryPipeline::hasField(const QString& field) const { return lookup(field) != nullptr; }

}  // namespace report
