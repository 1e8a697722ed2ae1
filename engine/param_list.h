#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// A parameter list of NAME=VALUE lines. Look-up ignores case and takes the first line of a name.
class ParamList {
public:
    ParamList() = default;
    // Lines separated by LF or CR LF; a trailing line break adds no line.
    static ParamList fromText(std::string_view text);

    const std::vector<std::string>& lines() const { return lines_; }
    void setLines(std::vector<std::string> lines) { lines_ = std::move(lines); }
    void add(std::string_view name, std::string_view value);
    std::optional<std::string> value(std::string_view name) const;
    std::string valueOr(std::string_view name, std::string_view fallback) const;
    bool empty() const { return lines_.empty(); }
    std::string text() const;  // lines joined with CR LF, each line followed by one

private:
    std::vector<std::string> lines_;
};

}  // namespace engine
