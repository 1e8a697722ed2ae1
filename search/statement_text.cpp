/*
 * Text helpers for statements kept as lists of lines: trimming, LIKE escaping, and replacing the
 * condition or the ORDER section found by their marker lines. resortedStatement rewrites a
 * statement's text instead, to sort it on one column.
 */
#include "search/statement_text.h"

#include <algorithm>

#include "engine/name_compare.h"
#include "engine/text_rules.h"

namespace search {

std::string quoteIdentifier(std::string_view name) { return engine::quoteIdentifier(name); }

std::string trimmed(std::string_view text) {
    // Any byte up to space counts as blank, including tabs and line breaks. Bytes of multi-byte
    // UTF-8 characters are above 0x7F, so they stay.
    auto blank = [](char c) { return static_cast<unsigned char>(c) <= ' '; };
    while (!text.empty() && blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && blank(text.back())) text.remove_suffix(1);
    return std::string(text);
}

std::string escapeLike(std::string_view value) {
    std::string out;
    out.reserve(value.size());
    for (char c : value) {
        // The escape character itself is escaped too, so a typed escape character still matches
        // itself.
        if (c == '%' || c == '_' || c == kLikeEscape) out += kLikeEscape;
        out += c;
    }
    return out;
}

int lastLineContaining(const std::vector<std::string>& lines, std::string_view marker) {
    for (int i = static_cast<int>(lines.size()) - 1; i >= 0; --i)
        if (lines[static_cast<std::size_t>(i)].find(marker) != std::string::npos) return i;
    return -1;
}

// Replaces everything from the last WHERE marker up to the ORDER marker with the WHERE marker and
// `condition`. E.g. [select, WHERE marker, old condition, ORDER marker, order] becomes [select,
// WHERE marker, condition, ORDER marker, order]. With no WHERE marker, the pair goes just before
// the ORDER marker.
std::vector<std::string> withCondition(std::vector<std::string> lines,
                                       const std::string& condition) {
    const int where = lastLineContaining(lines, kWhereMarker);
    int order = lastLineContaining(lines, kOrderMarker);
    // With no ORDER marker after the condition, an ORDER marker is added at the end. The erase
    // then runs from the WHERE marker to the end of the original lines.
    if (order < 0 || order < where) {
        // No ORDER BY marker after the condition: it goes at the end.
        lines.emplace_back(kOrderMarker);
        order = static_cast<int>(lines.size()) - 1;
    }
    const int from = where < 0 ? order : where;
    lines.erase(lines.begin() + from, lines.begin() + order);
    std::vector<std::string> inserted{std::string(kWhereMarker)};
    if (!condition.empty()) inserted.push_back(condition);
    lines.insert(lines.begin() + from, inserted.begin(), inserted.end());
    return lines;
}

std::vector<std::string> withOrder(std::vector<std::string> lines, const std::string& orderLine) {
    const int order = lastLineContaining(lines, kOrderMarker);
    // Everything from the last ORDER marker to the end is dropped, then the marker and the new
    // order line are added.
    if (order >= 0) lines.erase(lines.begin() + order, lines.end());
    lines.emplace_back(kOrderMarker);
    if (!orderLine.empty()) lines.push_back(orderLine);
    return lines;
}

namespace {

std::string_view withoutFinalLineBreak(std::string_view s) {
    if (!s.empty() && s.back() == '\n') s.remove_suffix(1);
    if (!s.empty() && s.back() == '\r') s.remove_suffix(1);
    return s;
}

}  // namespace

std::string resortedStatement(std::string_view text, std::string_view fieldName) {
    // Lower-casing ASCII letters keeps every byte where it was, so positions carry over.
    const std::string lower = engine::lowerAscii(text);
    // Only the first "where" and the first "order by" in the text are used.
    const std::size_t where = lower.find("where");
    const std::size_t order = lower.find("order by");
    const std::size_t headEnd = std::min({where, order, text.size()});

    std::string condition;
    if (where != std::string::npos) {
        // Adding 6 skips "where" and the character after it; adding 9 does the same for "order
        // by".
        const std::size_t start = std::min(where + 6, text.size());
        if (order == std::string::npos)
            condition = std::string(withoutFinalLineBreak(text.substr(start)));
        else if (order > start)
            condition = std::string(text.substr(start, order - start));
    }
    std::string orderClause;
    if (order != std::string::npos)
        orderClause =
            std::string(withoutFinalLineBreak(text.substr(std::min(order + 9, text.size()))));

    std::string out(text.substr(0, headEnd));
    condition = trimmed(condition);
    if (!condition.empty()) out += " where " + condition;

    const std::string quoted = quoteIdentifier(fieldName);
    const std::string ascending = " ASC /* ORDER ASC */";
    // The sort flips when the text already orders ascending on this field with the ASC marker. The
    // first sort on a column gives ASC, the second DESC, and the third ASC again, because the DESC
    // text does not match.
    const bool wasAscending =
        text.find(" order by " + quoted + ascending) != std::string_view::npos;
    // When the old order clause is exactly the quoted name with no direction, no order by is
    // added, so the result comes back unsorted.
    if (orderClause != quoted)
        out += " order by " + quoted + (wasAscending ? " DESC /* ORDER DESC */" : ascending);
    return out;
}

}  // namespace search
