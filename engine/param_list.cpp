#include "engine/param_list.h"

#include <algorithm>
#include <cctype>

#include "engine/name_compare.h"

namespace engine {

ParamList ParamList::fromText(std::string_view text) {
    ParamList list;
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(pos, end - pos);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        list.lines_.emplace_back(line);
        pos = end + 1;
    }
    return list;
}

void ParamList::add(std::string_view name, std::string_view value) {
    std::string line(name);
    line += '=';
    line += value;
    lines_.push_back(std::move(line));
}

std::optional<std::string> ParamList::value(std::string_view name) const {
    for (const auto& line : lines_) {
        const auto eq = line.find('=');
        const std::string_view lineName =
            eq == std::string::npos ? std::string_view(line) : std::string_view(line).substr(0, eq);
        if (sameNameIgnoringCase(lineName, name))
            return eq == std::string::npos ? std::string() : line.substr(eq + 1);
    }
    return std::nullopt;
}

std::string ParamList::valueOr(std::string_view name, std::string_view fallback) const {
    auto v = value(name);
    return v ? *v : std::string(fallback);
}

std::string ParamList::text() const {
    std::string out;
    for (const auto& line : lines_) {
        out += line;
        out += "\r\n";
    }
    return out;
}

}  // namespace engine
