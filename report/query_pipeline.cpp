#include "report/query_pipeline.h"

#include "engine/field.h"
#include "engine/query.h"

namespace report {

QueryPipeline::QueryPipeline(QString name, engine::Query& query)
    : name_(std::move(name)), query_(&query) {}

void QueryPipeline::first() {
    fields_.clear();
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
    if (!query_->active()) {
        fields_.clear();
        wasActive_ = false;
        return nullptr;
    }
    if (!wasActive_) {
        // The query may have been reopened with other columns since the last look-up.
        fields_.clear();
        wasActive_ = true;
    }
    auto it = fields_.constFind(field);
    if (it != fields_.cend()) return it.value();
    engine::Field* f = query_->findField(field.toStdString());
    fields_.insert(field, f);
    return f;
}

engine::Value QueryPipeline::value(const QString& field) const {
    engine::Field* f = lookup(field);
    if (!f || query_->eof() || query_->recNo() == 0) return {};
    return f->value();
}

bool QueryPipeline::hasField(const QString& field) const { return lookup(field) != nullptr; }

}  // namespace report
