#include "engine/sqlite/statement_translator.h"

#include <mutex>

namespace engine::sqlite {
namespace {

// Hands statements to SQLite as they are, parameters bound by their own names.
class PassThroughTranslator : public StatementTranslator {
public:
    std::shared_ptr<const TranslatedStatement> translate(std::string_view sql, sqlite3*) override {
        auto statement = std::make_shared<TranslatedStatement>();
        TranslatedStep step;
        step.sql = std::string(sql);
        step.bindByName = true;
        statement->steps.push_back(std::move(step));
        return statement;
    }
};

std::mutex& translatorMutex() {
    static std::mutex m;
    return m;
}

std::shared_ptr<StatementTranslator>& current() {
    static std::shared_ptr<StatementTranslator> translator =
        std::make_shared<PassThroughTranslator>();
    return translator;
}

}  // namespace

void setStatementTranslator(std::shared_ptr<StatementTranslator> translator) {
    std::lock_guard lock(translatorMutex());
    current() = translator ? std::move(translator) : std::make_shared<PassThroughTranslator>();
}

std::shared_ptr<StatementTranslator> statementTranslator() {
    std::lock_guard lock(translatorMutex());
    return current();
}

}  // namespace engine::sqlite
