#include "engine/server_errors.h"

#include <cstddef>

#include "engine/database_error.h"

namespace engine {

namespace {

struct Entry {
    ServerError error;
    const char* text;
};

using E = ServerError;

// In the order of the enumeration (checked below).
constexpr Entry kEntries[] = {
    {E::UniqueViolated, "ORA-00001: unique constraint (%1) violated"},
    {E::UniqueViolatedUnnamed, "ORA-00001: unique constraint violated"},
    {E::ResourceBusy,
     "ORA-00054: resource busy and acquire with NOWAIT specified or timeout expired"},
    {E::InternalError, "ORA-00600: internal error code, arguments: [%1]"},
    {E::TableFunctionColumns, "ORA-00600: table function columns"},
    {E::InvalidStatement, "ORA-00900: invalid SQL statement"},
    {E::InvalidCreate, "ORA-00901: invalid CREATE command"},
    {E::InvalidDatatype, "ORA-00902: invalid datatype"},
    {E::InvalidTableName, "ORA-00903: invalid table name"},
    {E::InvalidIdentifier, "ORA-00904: %1: invalid identifier"},
    {E::MissingKeyword, "ORA-00905: missing keyword"},
    {E::MissingLeftParenthesis, "ORA-00906: missing left parenthesis"},
    {E::MissingRightParenthesis, "ORA-00907: missing right parenthesis"},
    {E::InvalidArgumentCount, "ORA-00909: invalid number of arguments"},
    {E::InvalidCharacter, "ORA-00911: invalid character"},
    {E::TooManyValues, "ORA-00913: too many values"},
    {E::MissingComma, "ORA-00917: missing comma"},
    {E::AmbiguousColumn, "ORA-00918: column ambiguously defined"},
    {E::InvalidRelationalOperator, "ORA-00920: invalid relational operator"},
    {E::FromNotFound, "ORA-00923: FROM keyword not found where expected"},
    {E::MissingBy, "ORA-00924: missing BY keyword"},
    {E::MissingInto, "ORA-00925: missing INTO keyword"},
    {E::MissingValues, "ORA-00926: missing VALUES keyword"},
    {E::MissingEqualSign, "ORA-00927: missing equal sign"},
    {E::InconsistentTypes, "ORA-00932: inconsistent datatypes: expected %1 got %2"},
    {E::NotProperlyEnded, "ORA-00933: SQL command not properly ended"},
    {E::GroupFunctionNotAllowed, "ORA-00934: group function is not allowed here"},
    {E::GroupFunctionTooDeep, "ORA-00935: group function is nested too deeply"},
    {E::MissingExpression, "ORA-00936: missing expression"},
    {E::NotSingleGroup, "ORA-00937: not a single-group group function"},
    {E::TooManyArguments, "ORA-00939: too many arguments for function"},
    {E::TableNotFound, "ORA-00942: table or view does not exist"},
    {E::NotEnoughValues, "ORA-00947: not enough values"},
    {E::InvalidDropOption, "ORA-00950: invalid DROP option"},
    {E::NameInUse, "ORA-00955: name is already used by an existing object"},
    {E::DuplicateColumn, "ORA-00957: duplicate column name"},
    {E::MissingSet, "ORA-00971: missing SET keyword"},
    {E::DatePlusDate, "ORA-00975: date + date not allowed"},
    {E::NestedGroupWithoutGroupBy, "ORA-00978: nested group function without GROUP BY"},
    {E::NotGroupByExpression, "ORA-00979: not a GROUP BY expression"},
    {E::InvalidUsername, "ORA-00987: missing or invalid username(s)"},
    {E::InvalidPassword, "ORA-00988: missing or invalid password(s)"},
    {E::ColumnAliasNeeded, "ORA-00998: must name this expression with a column alias"},
    {E::VariablesNotBound, "ORA-01008: not all variables bound"},
    {E::Cancelled, "ORA-01013: user requested cancel of current operation"},
    {E::LogonDenied, "ORA-01017: invalid username/password; logon denied"},
    {E::BindInDefinition, "ORA-01027: bind variables not allowed for data definition operations"},
    {E::InsufficientPrivileges, "ORA-01031: insufficient privileges"},
    {E::FileIoError,
     "ORA-01115: IO error reading block from file 1 (block # 0)\nORA-01110: data file 1: "
     "'%1'\nORA-27072: File I/O error"},
    {E::FileMoved,
     "ORA-01116: error in opening database file 1\nORA-01110: data file 1: '%1'\nORA-27041: unable "
     "to open file"},
    {E::FileNotADatabase,
     "ORA-01122: database file 1 failed verification check\nORA-01110: data file 1: "
     "'%1'\nORA-01210: data file header is media corrupt"},
    {E::FileFull,
     "ORA-01237: cannot extend datafile 1\nORA-01110: data file 1: '%1'\nORA-27072: File I/O "
     "error\nLinux-x86_64 Error: 28: No space left on device"},
    {E::CannotInsertNull, "ORA-01400: cannot insert NULL into (%1)"},
    {E::CannotUpdateToNull, "ORA-01407: cannot update (%1) to NULL"},
    {E::TwoTablesOuterJoined, "ORA-01416: two tables cannot be outer-joined to each other"},
    {E::IndexNotFound, "ORA-01418: specified index does not exist"},
    {E::MissingEscapedCharacter,
     "ORA-01424: missing or illegal character following the escape character"},
    {E::InvalidEscapeCharacter, "ORA-01425: escape character must be character string of length 1"},
    {E::NumericOverflow, "ORA-01426: numeric overflow"},
    {E::SubqueryReturnsRows, "ORA-01427: single-row subquery returns more than one row"},
    {E::ArgumentOutOfRange, "ORA-01428: argument is out of range"},
    {E::ArgumentValueOutOfRange, "ORA-01428: argument '%1' is out of range"},
    {E::PrecisionExceeded,
     "ORA-01438: value larger than specified precision allowed for this column"},
    {E::RowidOfView,
     "ORA-01446: cannot select ROWID from, or sample, a view with DISTINCT, GROUP BY, etc."},
    {E::OneOuterJoinedTable, "ORA-01468: a predicate may reference only one outer-joined table"},
    {E::DivisorIsZero, "ORA-01476: divisor is equal to zero"},
    {E::InvalidNumberFormat, "ORA-01481: invalid number format model"},
    {E::ConcatenationTooLong, "ORA-01489: result of string concatenation is too long"},
    {E::FileBlockCorrupted,
     "ORA-01578: ORACLE data block corrupted (file # 1, block # 0)\nORA-01110: data file 1: '%1'"},
    {E::OuterJoinOnCorrelation,
     "ORA-01705: an outer join cannot be specified on a correlation column"},
    {E::OuterJoinUnderOrIn,
     "ORA-01719: outer join operator (+) not allowed in operand of OR or IN"},
    {E::InvalidNumber, "ORA-01722: invalid number"},
    {E::MissingDoubleQuote, "ORA-01740: missing double quote in identifier"},
    {E::ZeroLengthIdentifier, "ORA-01741: illegal zero-length identifier"},
    {E::InvalidBindName, "ORA-01745: invalid host/bind variable name"},
    {E::UnterminatedString, "ORA-01756: quoted string not properly terminated"},
    {E::OrderByItemNumber,
     "ORA-01785: ORDER BY item must be the number of a SELECT-list expression"},
    {E::ResultColumnCount, "ORA-01789: query block has incorrect number of result columns"},
    {E::ResultColumnType,
     "ORA-01790: expression must have same datatype as corresponding expression"},
    {E::NotSelected, "ORA-01791: not a SELECTed expression"},
    {E::TooManyColumns, "ORA-01792: maximum number of columns in a table or view is 1000"},
    {E::OuterJoinToSubquery, "ORA-01799: a column may not be outer-joined to a subquery"},
    {E::FormatCodeInInput, "ORA-01820: format code cannot appear in date input format"},
    {E::DateFormatNotRecognized, "ORA-01821: date format not recognized"},
    {E::DateFormatEnds,
     "ORA-01830: date format picture ends before converting entire input string"},
    {E::DateNotValidForMonth, "ORA-01839: date not valid for month specified"},
    {E::YearOutOfRange, "ORA-01841: (full) year must be between -4713 and +9999, and not be 0"},
    {E::InvalidMonth, "ORA-01843: not a valid month"},
    {E::DayOfMonthOutOfRange, "ORA-01847: day of month must be between 1 and last day of month"},
    {E::DayOfYearOutOfRange,
     "ORA-01848: day of year must be between 1 and 365 (366 for leap year)"},
    {E::Hour12OutOfRange, "ORA-01849: hour must be between 1 and 12"},
    {E::Hour24OutOfRange, "ORA-01850: hour must be between 0 and 23"},
    {E::MinutesOutOfRange, "ORA-01851: minutes must be between 0 and 59"},
    {E::SecondsOutOfRange, "ORA-01852: seconds must be between 0 and 59"},
    {E::SecondsInDayOutOfRange, "ORA-01853: seconds in day must be between 0 and 86399"},
    {E::NonNumericCharacter,
     "ORA-01858: a non-numeric character was found where a numeric was expected"},
    {E::TooManyPrecisionSpecifiers, "ORA-01898: too many precision specifiers"},
    {E::RoleNotFound, "ORA-01919: role '%1' does not exist"},
    {E::RoleNotGranted, "ORA-01924: role '%1' not granted or does not exist"},
    {E::RolePasswordInvalid, "ORA-01979: missing or invalid password for role '%1'"},
    {E::RemoteDatabase, "ORA-02019: connection description for remote database not found"},
    {E::SubqueryNotAllowed, "ORA-02251: subquery not allowed here"},
    {E::OnePrimaryKey, "ORA-02260: table can have only one primary key"},
    {E::CheckViolated, "ORA-02290: check constraint (%1) violated"},
    {E::ParentKeyNotFound, "ORA-02291: integrity constraint (%1) violated - parent key not found"},
    {E::ParentKeyNotFoundUnnamed,
     "ORA-02291: integrity constraint violated - parent key not found"},
    {E::ChildRecordFound, "ORA-02292: integrity constraint (%1) violated - child record found"},
    {E::ChildRecordFoundUnnamed, "ORA-02292: integrity constraint violated - child record found"},
    {E::SessionValueInCheck,
     "ORA-02436: date or system variable wrongly specified in CHECK constraint"},
    {E::ConnectionLost, "ORA-03113: end-of-file on communication channel"},
    {E::NotConnected, "ORA-03114: not connected to ORACLE"},
    {E::OutOfMemory, "ORA-04030: out of process memory"},
    {E::NumericOrValueError, "ORA-06502: PL/SQL: numeric or value error: %1"},
    {E::PlsDeclarations, "ORA-06550: PLS-00103: declarations are not supported"},
    {E::PlsEndOfFile, "ORA-06550: PLS-00103: Encountered the symbol \"end-of-file\""},
    {E::PlsExpectedSemicolon,
     "ORA-06550: PLS-00103: Encountered an unexpected symbol; expected \";\""},
    {E::PlsAfterEnd, "ORA-06550: PLS-00103: Encountered an unexpected symbol after END"},
    {E::PlsUndeclared, "ORA-06550: PLS-00201: identifier '%1' must be declared"},
    {E::PlsUndeclaredAt,
     "ORA-06550: %1:\nPLS-00201: identifier '%2' must be declared\nORA-06550: %1:\nPL/SQL: "
     "Statement ignored"},
    {E::PlsNotProcedureAt,
     "ORA-06550: %1:\nPLS-00221: '%2' is not a procedure or is undefined\nORA-06550: %1:\nPL/SQL: "
     "Statement ignored"},
    {E::PlsWrongArguments,
     "ORA-06553: PLS-306: wrong number or types of arguments in call to '%1'"},
    {E::UnknownConnectIdentifier,
     "ORA-12154: TNS:could not resolve the connect identifier specified"},
    {E::ValueTooLarge, "ORA-12899: value too large for column %1 (actual: %2, maximum: %3)"},
    {E::ReadOnly, "ORA-16000: database open for read-only access\nORA-01110: data file 1: '%1'"},
    {E::SubqueryInDefault, "ORA-22818: subquery expressions not allowed here"},
    {E::OuterJoinWithAnsiJoin,
     "ORA-25156: old style outer join (+) cannot be used with ANSI joins"},
    {E::TrimSpecificationMissing,
     "ORA-30000: missing either trim specification or char expression in TRIM"},
    {E::TrimSetLength, "ORA-30001: trim set should have only one character"},
    {E::DistinctNotAllowed, "ORA-30482: DISTINCT option not allowed for this function"},
    {E::WindowFunctionNotAllowed, "ORA-30483: window  functions are not allowed here"},
    {E::WindowSpecificationMissing, "ORA-30484: missing window specification for this function"},
    {E::InvalidWindowGroup,
     "ORA-30486: invalid window aggregation group in the window specification"},
    {E::OrderByNotAllowed, "ORA-30487: ORDER BY not allowed here"},
    {E::OuterJoinNotAllowed, "ORA-30563: outer join operator (+) is not allowed here"},
    {E::UnsupportedWith, "ORA-32034: unsupported use of WITH clause"},
};

constexpr bool inOrder() {
    for (std::size_t i = 0; i < std::size(kEntries); ++i)
        if (static_cast<std::size_t>(kEntries[i].error) != i) return false;
    return true;
}
static_assert(inOrder(), "kEntries follows the order of ServerError");

}  // namespace

const char* ServerErrors::text(ServerError error) {
    return kEntries[static_cast<std::size_t>(error)].text;
}

std::string ServerErrors::message(ServerError error, std::initializer_list<std::string_view> args) {
    const std::string_view pattern = text(error);
    std::string out;
    out.reserve(pattern.size() + 32);
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        const char c = pattern[i];
        if (c == '%' && i + 1 < pattern.size() && pattern[i + 1] >= '1' && pattern[i + 1] <= '9') {
            const auto n = static_cast<std::size_t>(pattern[++i] - '1');
            if (n < args.size()) out += *(args.begin() + n);
            continue;
        }
        out += c;
    }
    return out;
}

std::string_view ServerErrors::code(ServerError error) {
    const std::string_view t = text(error);
    return t.substr(0, t.find(':'));
}

void ServerErrors::raise(ServerError error, std::initializer_list<std::string_view> args) {
    throw DatabaseError(message(error, args));
}

}  // namespace engine
