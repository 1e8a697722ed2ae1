#pragma once

#include <QHash>
#include <string>

#include "report/data_pipeline.h"

namespace engine {
class Query;
class Field;
}  // namespace engine

namespace report {

// A pipeline over an engine query that its owner opens and closes. A query that is not open
// reads as empty.
class QueryPipeline : public DataPipeline {
public:
    QueryPipeline(QString name, engine::Query& query);

    QString name() const override { return name_; }
    engine::Query& query() const { return *query_; }
    void first() override;
    void next() override;
    bool eof() const override;
    int position() const override;
    void seek(int position) override;
    engine::Value value(const QString& field) const override;
    bool hasField(const QString& field) const override;

private:
    engine::Field* lookup(const QString& field) const;

    QString name_;
    engine::Query* query_;
    struct Slot {
        int index;
        std::string name;  // as the query reported it, to notice a reopened query
    };
    mutable QHash<QString, Slot> fields_;  // by name as asked
};

}  // namespace report
