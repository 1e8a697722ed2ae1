#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace search {

// The two comment lines the dialogs keep in the statements they build: the condition goes
// between them, the ordering clause after the second. Each is found as the last line holding it,
// so a caller's statement that carries the same comments keeps them untouched.
inline constexpr std::string_view kWhereMarker = "/* Clausula WHERE */";
inline constexpr std::string_view kOrderMarker = "/* Clausula ORDER BY */";

// The character that escapes LIKE wildcards in the values the dialogs bind.
inline constexpr char kLikeEscape = '\\';

// `name` as a quoted identifier, inner double quotes doubled, so that no name can end the
// identifier early.
std::string quoteIdentifier(std::string_view name);

// Without leading and trailing blanks and control characters.
std::string trimmed(std::string_view text);

// `value` with the LIKE wildcards (percent, underscore) and the escape character itself preceded
// by kLikeEscape, so that a pattern built on it matches them as plain characters.
std::string escapeLike(std::string_view value);

// Index of the last line that contains `marker`, or -1.
int lastLineContaining(const std::vector<std::string>& lines, std::string_view marker);

// The lines with everything from the WHERE marker up to the ORDER BY marker replaced by the
// marker and `condition` (no condition line when it is empty). Without markers they are added.
std::vector<std::string> withCondition(std::vector<std::string> lines,
                                       const std::string& condition);

// The lines with everything from the ORDER BY marker to the end replaced by the marker and
// `orderLine` (none when it is empty).
std::vector<std::string> withOrder(std::vector<std::string> lines, const std::string& orderLine);

// A caller's statement re-sorted by `fieldName` for the plain search dialog: the text is split at
// the first "where" and the first "order by" (any case, anywhere, even inside a name or a
// subquery), the condition kept and the ordering replaced, alternating ascending and descending
// when the same column is clicked again.
std::string resortedStatement(std::string_view text, std::string_view fieldName);

}  // namespace search
