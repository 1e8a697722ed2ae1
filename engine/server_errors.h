#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

namespace engine {

// Every error the server reports, named; its text lives in one table (server_errors.cpp).
enum class ServerError {
    UniqueViolated,              // ORA-00001
    UniqueViolatedUnnamed,       // ORA-00001
    ResourceBusy,                // ORA-00054
    InternalError,               // ORA-00600
    TableFunctionColumns,        // ORA-00600
    InvalidStatement,            // ORA-00900
    InvalidCreate,               // ORA-00901
    InvalidDatatype,             // ORA-00902
    InvalidTableName,            // ORA-00903
    InvalidIdentifier,           // ORA-00904
    MissingKeyword,              // ORA-00905
    MissingLeftParenthesis,      // ORA-00906
    MissingRightParenthesis,     // ORA-00907
    InvalidArgumentCount,        // ORA-00909
    InvalidCharacter,            // ORA-00911
    TooManyValues,               // ORA-00913
    MissingComma,                // ORA-00917
    AmbiguousColumn,             // ORA-00918
    InvalidRelationalOperator,   // ORA-00920
    FromNotFound,                // ORA-00923
    MissingBy,                   // ORA-00924
    MissingInto,                 // ORA-00925
    MissingValues,               // ORA-00926
    MissingEqualSign,            // ORA-00927
    InconsistentTypes,           // ORA-00932
    NotProperlyEnded,            // ORA-00933
    GroupFunctionNotAllowed,     // ORA-00934
    GroupFunctionTooDeep,        // ORA-00935
    MissingExpression,           // ORA-00936
    NotSingleGroup,              // ORA-00937
    TooManyArguments,            // ORA-00939
    TableNotFound,               // ORA-00942
    NotEnoughValues,             // ORA-00947
    InvalidDropOption,           // ORA-00950
    NameInUse,                   // ORA-00955
    DuplicateColumn,             // ORA-00957
    MissingSet,                  // ORA-00971
    DatePlusDate,                // ORA-00975
    NestedGroupWithoutGroupBy,   // ORA-00978
    NotGroupByExpression,        // ORA-00979
    InvalidUsername,             // ORA-00987
    InvalidPassword,             // ORA-00988
    ColumnAliasNeeded,           // ORA-00998
    VariablesNotBound,           // ORA-01008
    Cancelled,                   // ORA-01013
    LogonDenied,                 // ORA-01017
    BindInDefinition,            // ORA-01027
    InsufficientPrivileges,      // ORA-01031
    FileIoError,                 // ORA-01115
    FileMoved,                   // ORA-01116
    FileNotADatabase,            // ORA-01122
    FileFull,                    // ORA-01237
    CannotInsertNull,            // ORA-01400
    CannotUpdateToNull,          // ORA-01407
    TwoTablesOuterJoined,        // ORA-01416
    IndexNotFound,               // ORA-01418
    MissingEscapedCharacter,     // ORA-01424
    InvalidEscapeCharacter,      // ORA-01425
    NumericOverflow,             // ORA-01426
    SubqueryReturnsRows,         // ORA-01427
    ArgumentOutOfRange,          // ORA-01428
    ArgumentValueOutOfRange,     // ORA-01428
    PrecisionExceeded,           // ORA-01438
    RowidOfView,                 // ORA-01446
    OneOuterJoinedTable,         // ORA-01468
    DivisorIsZero,               // ORA-01476
    InvalidNumberFormat,         // ORA-01481
    ConcatenationTooLong,        // ORA-01489
    FileBlockCorrupted,          // ORA-01578
    OuterJoinOnCorrelation,      // ORA-01705
    OuterJoinUnderOrIn,          // ORA-01719
    InvalidNumber,               // ORA-01722
    MissingDoubleQuote,          // ORA-01740
    ZeroLengthIdentifier,        // ORA-01741
    InvalidBindName,             // ORA-01745
    UnterminatedString,          // ORA-01756
    OrderByItemNumber,           // ORA-01785
    ResultColumnCount,           // ORA-01789
    ResultColumnType,            // ORA-01790
    NotSelected,                 // ORA-01791
    TooManyColumns,              // ORA-01792
    OuterJoinToSubquery,         // ORA-01799
    FormatCodeInInput,           // ORA-01820
    DateFormatNotRecognized,     // ORA-01821
    DateFormatEnds,              // ORA-01830
    DateNotValidForMonth,        // ORA-01839
    YearOutOfRange,              // ORA-01841
    InvalidMonth,                // ORA-01843
    DayOfMonthOutOfRange,        // ORA-01847
    DayOfYearOutOfRange,         // ORA-01848
    Hour12OutOfRange,            // ORA-01849
    Hour24OutOfRange,            // ORA-01850
    MinutesOutOfRange,           // ORA-01851
    SecondsOutOfRange,           // ORA-01852
    SecondsInDayOutOfRange,      // ORA-01853
    NonNumericCharacter,         // ORA-01858
    TooManyPrecisionSpecifiers,  // ORA-01898
    RoleNotFound,                // ORA-01919
    RoleNotGranted,              // ORA-01924
    RolePasswordInvalid,         // ORA-01979
    RemoteDatabase,              // ORA-02019
    SubqueryNotAllowed,          // ORA-02251
    OnePrimaryKey,               // ORA-02260
    CheckViolated,               // ORA-02290
    ParentKeyNotFound,           // ORA-02291
    ParentKeyNotFoundUnnamed,    // ORA-02291
    ChildRecordFound,            // ORA-02292
    ChildRecordFoundUnnamed,     // ORA-02292
    SessionValueInCheck,         // ORA-02436
    ConnectionLost,              // ORA-03113
    NotConnected,                // ORA-03114
    OutOfMemory,                 // ORA-04030
    NumericOrValueError,         // ORA-06502
    PlsDeclarations,             // ORA-06550
    PlsEndOfFile,                // ORA-06550
    PlsExpectedSemicolon,        // ORA-06550
    PlsAfterEnd,                 // ORA-06550
    PlsUndeclared,               // ORA-06550
    PlsUndeclaredAt,             // ORA-06550
    PlsNotProcedureAt,           // ORA-06550
    PlsWrongArguments,           // ORA-06553
    UnknownConnectIdentifier,    // ORA-12154
    ValueTooLarge,               // ORA-12899
    ReadOnly,                    // ORA-16000
    SubqueryInDefault,           // ORA-22818
    OuterJoinWithAnsiJoin,       // ORA-25156
    TrimSpecificationMissing,    // ORA-30000
    TrimSetLength,               // ORA-30001
    DistinctNotAllowed,          // ORA-30482
    WindowFunctionNotAllowed,    // ORA-30483
    WindowSpecificationMissing,  // ORA-30484
    InvalidWindowGroup,          // ORA-30486
    OrderByNotAllowed,           // ORA-30487
    OuterJoinNotAllowed,         // ORA-30563
    UnsupportedWith,             // ORA-32034
};

// The server's error texts (ORA-nnnnn), each written once. Every backend and every layer of the
// engine raises its errors from here, so that a user reads the same message whichever database
// is behind the engine.
class ServerErrors {
public:
    // The message as the server writes it; %1, %2 ... stand for the arguments message() takes
    // (a message without them is complete as it is).
    static const char* text(ServerError error);
    // The message with its arguments in place of %1, %2 ... (the arguments are not read again).
    static std::string message(ServerError error,
                               std::initializer_list<std::string_view> args = {});
    // The code the message starts with: "ORA-00904".
    static std::string_view code(ServerError error);
    // Throws DatabaseError with the message.
    [[noreturn]] static void raise(ServerError error,
                                   std::initializer_list<std::string_view> args = {});
};

}  // namespace engine
