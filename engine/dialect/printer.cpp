#include "engine/dialect/printer.h"

#include "engine/text_rules.h"

namespace engine::dialect {

PrintedStatement Printer::statement(const Statement& st) {
    PrintedStatement out;
    statementSteps(st, out);
    // what holds a secret or ends a transaction is never taken from a cache
    if (st.kind == Statement::Kind::SetRole || st.kind == Statement::Kind::Commit ||
        st.kind == Statement::Kind::Rollback)
        out.cacheable = false;
    return out;
}

// a default column name may hold a NUL, which the shared quoting turns into a blank
std::string Printer::quoteIdentifier(const std::string& s) { return engine::quoteIdentifier(s); }

// A placeholder takes the N-th binding of the step, wherever the printer writes it (it may
// write the parts of an expression in any order, or one part twice).
std::string Printer::placeholder(sqlite::Binding binding) {
    bindings_.push_back(std::move(binding));
    return placeholderText(bindings_.size());
}

void Printer::addStep(PrintedStatement& out, std::string sql, std::vector<ColumnInfo> columns) {
    sqlite::TranslatedStep step;
    step.sql = std::move(sql);
    step.bindings = std::move(bindings_);
    bindings_.clear();
    step.columns = std::move(columns);
    out.steps.push_back(std::move(step));
}

}  // namespace engine::dialect
