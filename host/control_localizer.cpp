#include "host/control_localizer.h"

#include <QCoreApplication>
#include <fstream>
#include <sstream>

#include "engine/text_rules.h"

namespace host {

ControlLocalizer::ControlLocalizer() = default;

ControlLocalizer::~ControlLocalizer() {
    if (active_ && QCoreApplication::instance()) QCoreApplication::removeTranslator(this);
}

bool ControlLocalizer::loadFromFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream s;
    s << in.rdbuf();
    if (in.bad()) return false;
    return loadFromText(s.str());
}

bool ControlLocalizer::loadFromText(const std::string& text) {
    std::vector<std::string> languages;
    std::vector<std::map<std::string, std::string>> tables;
    std::istringstream in(text);
    std::string line;
    bool first = true;
    while (std::getline(in, line)) {
        if (first && line.rfind("\xEF\xBB\xBF", 0) == 0) line.erase(0, 3);  // UTF-8 mark
        first = false;
        line = engine::trim(line);
        if (line.empty() || line[0] == ';' || line[0] == '#') continue;
        if (line.front() == '[' && line.back() == ']') {
            languages.push_back(engine::trim(line.substr(1, line.size() - 2)));
            tables.emplace_back();
            continue;
        }
        const auto eq = line.find('=');
        if (eq == std::string::npos || tables.empty()) continue;
        std::string key = engine::trim(line.substr(0, eq));
        std::string value = engine::trim(line.substr(eq + 1));
        if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
            value = value.substr(1, value.size() - 2);
        tables.back().emplace(std::move(key), std::move(value));  // first one of a key wins
    }
    if (languages.empty()) return false;
    languages_ = std::move(languages);
    tables_ = std::move(tables);
    index_ = -1;
    return true;
}

void ControlLocalizer::setLanguageIndex(int index) {
    if (languages_.empty()) {
        index_ = -1;
        return;
    }
    const int last = static_cast<int>(languages_.size()) - 1;
    index_ = index < 0 ? 0 : (index > last ? last : index);
}

void ControlLocalizer::activate() {
    if (active_ || !QCoreApplication::instance()) return;
    QCoreApplication::installTranslator(this);
    active_ = true;
}

void ControlLocalizer::keepOnTop() {
    if (!active_ || !QCoreApplication::instance()) return;
    QCoreApplication::removeTranslator(this);
    QCoreApplication::installTranslator(this);
}

QString ControlLocalizer::translate(const char* context, const char* sourceText,
                                    const char* /*disambiguation*/, int /*n*/) const {
    if (index_ < 0 || !sourceText) return {};
    const auto& table = tables_[static_cast<std::size_t>(index_)];
    if (context) {
        auto it = table.find(std::string(context) + "::" + sourceText);
        if (it != table.end()) return QString::fromStdString(it->second);
    }
    auto it = table.find(sourceText);
    return it == table.end() ? QString() : QString::fromStdString(it->second);
}

bool ControlLocalizer::isEmpty() const {
    return index_ < 0 || tables_[static_cast<std::size_t>(index_)].empty();
}

}  // namespace host
