/*
 * Turns a comparison name and a typed value into SQL text plus the value bound to the parameter
 * ":" + kParam, so the typed text is bound rather than written into the statement. Contendo,
 * Iniciado and Finalizado become LIKE, with the value escaped and wildcards added. The symbolic
 * comparisons are copied into the text as they are, after isOperator has checked them against the
 * fixed list.
 */
#include "search/search_condition.h"

#include <stdexcept>

#include "search/statement_text.h"

namespace search {

namespace {

const QStringList& operators() {
    static const QStringList list{
        QStringLiteral("Contendo"), QStringLiteral("Iniciado"), QStringLiteral("Finalizado"),
        QStringLiteral("="),        QStringLiteral("<"),        QStringLiteral("<="),
        QStringLiteral(">"),        QStringLiteral(">="),       QStringLiteral("<>")};
    return list;
}

}  // namespace

bool SearchCondition::isOperator(const QString& operador) { return operators().contains(operador); }

Comparison SearchCondition::predicate(const QString& operador, const QString& valor) {
    if (!isOperator(operador))
        throw std::invalid_argument("Comparação desconhecida na pesquisa: \"" +
                                    operador.toStdString() + "\".");
    const std::string value = trimmed(valor.toStdString());
    const std::string param = std::string(":") + kParam;
    const std::string like = "LIKE " + param + " ESCAPE '" + kLikeEscape + "'";
    // A typed % or _ gets kLikeEscape in front, so it matches itself; the wildcards are added
    // around the value: both sides, after it, or before it.
    if (operador == QLatin1String("Contendo")) return {like, "%" + escapeLike(value) + "%"};
    if (operador == QLatin1String("Iniciado")) return {like, escapeLike(value) + "%"};
    if (operador == QLatin1String("Finalizado")) return {like, "%" + escapeLike(value)};
    // Only a checked symbol from the list reaches the text here; the value itself is bound.
    return {operador.toStdString() + " " + param, value};
}

QString SearchCondition::converted(const QString& typed, LetterCase letterCase) {
    // Full case mapping, as the database's Upper and Lower do: accented letters convert too.
    switch (letterCase) {
        case LetterCase::Upper:
            return typed.toUpper();
        case LetterCase::Lower:
            return typed.toLower();
        case LetterCase::AsTyped:
            break;
    }
    return typed;
}

std::string SearchCondition::whereLine(std::string_view column, LetterCase letterCase,
                                       const QString& operador, const QString& typed,
                                       std::string& boundValue) {
    std::string expression = quoteIdentifier(column);
    // The column gets the same case function as the typed value below, so Upper compares upper
    // case with upper case.
    if (letterCase == LetterCase::Upper) expression = "Upper(" + expression + ")";
    if (letterCase == LetterCase::Lower) expression = "Lower(" + expression + ")";
    const Comparison c = predicate(operador, converted(typed, letterCase));
    boundValue = c.value;
    return "WHERE " + expression + " " + c.text;
}

}  // namespace search
