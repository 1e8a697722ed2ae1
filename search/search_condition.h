#pragma once

#include <QString>
#include <QStringList>
#include <string>
#include <string_view>

namespace search {

// How the typed value and the column are compared: both in upper case, both in lower case, or
// as they are.
enum class LetterCase { Upper, Lower, AsTyped };

// A comparison that follows a column expression, and the value bound to its parameter.
struct Comparison {
    std::string text;   // e.g. "LIKE :Valor ESCAPE '\'"
    std::string value;  // the parameter's value, e.g. "%ABC%"
};

// Builds the conditions of the predicate dialogs. The typed value never becomes part of the
// statement's text: it reaches the database as the bound parameter kParam.
class SearchCondition {
public:
    static constexpr const char* kParam = "Valor";

    // The comparisons, by their names: "Contendo", "Iniciado", "Finalizado", "=", "<", "<=",
    // ">", ">=", "<>".
    static bool isOperator(const QString& operador);

    // The comparison for `operador` and the typed `valor` (blanks around it removed). The LIKE
    // comparisons match the value's own percent signs and underscores as characters. Throws
    // std::invalid_argument for a name that is not a comparison.
    static Comparison predicate(const QString& operador, const QString& valor);

    // The typed text as the case choice compares it.
    static QString converted(const QString& typed, LetterCase letterCase);

    // "WHERE " + column expression + " " + comparison; `column` is quoted, and wrapped in Upper
    // or Lower by the case choice. `boundValue` receives the parameter's value.
    static std::string whereLine(std::string_view column, LetterCase letterCase,
                                 const QString& operador, const QString& typed,
                                 std::string& boundValue);
};

}  // namespace search
