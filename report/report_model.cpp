#include "report/report_model.h"

#include "report/data_pipeline.h"
#include "report/event_context.h"

namespace report {

std::vector<Band*> Report::bands() {
    std::vector<Band*> out{&title, &pageHeader};
    for (Group& g : groups) out.push_back(&g.header);
    out.push_back(&detail);
    for (auto it = groups.rbegin(); it != groups.rend(); ++it) out.push_back(&it->footer);
    out.push_back(&summary);
    out.push_back(&pageFooter);
    return out;
}

Item* Report::findItem(const QString& itemName) {
    for (Band* b : bands()) {
        for (Item& it : b->items) {
            if (it.name.compare(itemName, Qt::CaseInsensitive) == 0) return &it;
        }
    }
    for (Band* b : bands()) {
        for (Item& it : b->items) {
            if (it.kind == ItemKind::SubReport && it.subReport) {
                if (Item* found = it.subReport->findItem(itemName)) return found;
            }
        }
    }
    return nullptr;
}

Group* Report::findGroup(const QString& groupName) {
    for (Group& g : groups)
        if (g.name.compare(groupName, Qt::CaseInsensitive) == 0) return &g;
    return nullptr;
}

engine::Value EventContext::value(const QString& field) const {
    if (!report_->pipeline || report_->pipeline->eof()) return {};
    return report_->pipeline->value(field);
}

Item* EventContext::item(const QString& name) const {
    if (Item* it = report_->findItem(name)) return it;
    return main_->findItem(name);
}

}  // namespace report
