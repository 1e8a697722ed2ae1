#pragma once

#include <string>
#include <vector>

#include "engine/dialect/printer.h"

struct sqlite3;

namespace engine::dialect {

// The SQLite target of the printer. The dialect's semantics that SQLite lacks are calls of the
// functions that SqlFunctions installs (ctb_*): the empty string as null, || ignoring nulls,
// decimal amounts, division refusing zero, single-row subqueries, the server's conversions;
// CHAR data compares through the collation ctb_padded.
class SqlitePrinter : public Printer {
public:
    explicit SqlitePrinter(sqlite3* db) : db_(db) {}

    static std::string quoteString(const std::string& s);
    static std::string routineFunctionName(const std::string& qualifiedName);

    // The writers of the function table's custom SQLite writings (FunctionDef::sqlite).
    static std::string writeNvl(SqlitePrinter& p, const Expr& call);
    static std::string writeNvl2(SqlitePrinter& p, const Expr& call);
    static std::string writeCoalesce(SqlitePrinter& p, const Expr& call);
    static std::string writeDecode(SqlitePrinter& p, const Expr& call);
    static std::string writeToChar(SqlitePrinter& p, const Expr& call);
    static std::string writeTrim(SqlitePrinter& p, const Expr& call);
    static std::string writeGreatest(SqlitePrinter& p, const Expr& call);
    static std::string writeLeast(SqlitePrinter& p, const Expr& call);
    static std::string writeCast(SqlitePrinter& p, const Expr& call);
    static std::string writeExtract(SqlitePrinter& p, const Expr& call);
    static std::string writeSum(SqlitePrinter& p, const Expr& call);
    static std::string writeAvg(SqlitePrinter& p, const Expr& call);
    static std::string writeCount(SqlitePrinter& p, const Expr& call);
    static std::string writeNtile(SqlitePrinter& p, const Expr& call);

protected:
    std::string placeholderText(std::size_t n) const override;
    std::string textLiteral(const std::string& s) const override;
    std::string routineName(const std::string& qualifiedName) const override;
    std::string builtinCall(const Expr& call) override;
    std::string converted(Conversion c, const std::string& value) const override;
    std::string paddedCollation() const override;
    std::string arithmetic(std::string ops, std::vector<std::string> terms) const override;
    std::string concatenation(std::vector<std::string> parts) const override;
    std::string validDate(const std::string& value) const override;
    std::string singleRow(const std::string& column, const std::string& select) const override;
    std::string sysdate() const override;
    std::string currentUser() const override;
    std::string rownum() const override;
    std::string rowid(const std::string& quotedAlias) const override;
    std::string rownumLimit(const QueryBlock& qb) override;
    std::string rowLimit(const std::string& count) const override;
    std::string computedApart() const override;
    std::string stored(const std::string& value, const SourceColumn& column,
                       const std::string& quotedName) const override;
    std::string columnType(const std::string& serverType) const override;
    std::string noOperation() const override;
    std::string transactionEnd(bool commit) override;

private:
    std::string called(const char* name, const Expr& e);
    std::string greatestOrLeast(const char* name, const Expr& e);

    sqlite3* db_;
};

}  // namespace engine::dialect
