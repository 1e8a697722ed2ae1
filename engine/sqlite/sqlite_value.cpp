#include "engine/sqlite/sqlite_value.h"

#include <sqlite3.h>

#include <cmath>
#include <cstdint>
#include <string>

namespace engine::sqlite {
namespace {

void readBlob(sqlite3_value* v, Value& out) {
    const auto* p = static_cast<const std::uint8_t*>(sqlite3_value_blob(v));
    out.setBlob(p, static_cast<std::size_t>(sqlite3_value_bytes(v)));
}

void readText(sqlite3_value* v, Value& out) {
    const auto* p = reinterpret_cast<const char*>(sqlite3_value_text(v));
    const int len = sqlite3_value_bytes(v);
    if (len == 0 || !p)
        out.setNull();  // the server's empty string is null
    else
        out.setText(p, static_cast<std::size_t>(len));
}

}  // namespace

double toServerSecond(double days) { return std::round(days * 86400.0) / 86400.0; }

Value valueOf(sqlite3_value* v) {
    Value out;
    switch (sqlite3_value_type(v)) {
        case SQLITE_INTEGER:
            out.setInteger(sqlite3_value_int64(v));
            break;
        case SQLITE_FLOAT:
            out.setFloat(sqlite3_value_double(v));
            break;
        case SQLITE_TEXT:
            readText(v, out);
            break;
        case SQLITE_BLOB:
            readBlob(v, out);
            break;
        default:
            break;
    }
    return out;
}

void readValue(sqlite3_value* v, FieldType type, Value& out) {
    const int t = sqlite3_value_type(v);
    if (t == SQLITE_NULL) {
        out.setNull();
        return;
    }
    switch (type) {
        case FieldType::Date:
        case FieldType::DateTime:
            if (t == SQLITE_INTEGER || t == SQLITE_FLOAT) {
                out.setDateTime(sqlite3_value_double(v));
                return;
            }
            break;
        case FieldType::Integer:
        case FieldType::SmallInt:
            if (t == SQLITE_INTEGER) {
                out.setInteger(sqlite3_value_int64(v));
                return;
            }
            break;
        case FieldType::Blob:
            readBlob(v, out);
            return;
        default:
            break;
    }
    const bool wantsText = type == FieldType::String || type == FieldType::Memo;
    switch (t) {
        case SQLITE_INTEGER: {
            const sqlite3_int64 whole = sqlite3_value_int64(v);
            if (wantsText)
                out = Value::fromText(std::to_string(whole));
            else if (whole > (1LL << 53) || whole < -(1LL << 53))
                out.setInteger(whole);  // more digits than a double holds: kept exact
            else
                out.setFloat(static_cast<double>(whole));
            return;
        }
        case SQLITE_FLOAT:
            if (wantsText)
                out = Value::fromText(Value::formatNumber(sqlite3_value_double(v)));
            else
                out.setFloat(sqlite3_value_double(v));
            return;
        case SQLITE_BLOB:
            readBlob(v, out);
            return;
        default:
            readText(v, out);
            return;
    }
}

int bindValue(sqlite3_stmt* stmt, int index, const Value& v) {
    switch (v.kind()) {
        case Value::Kind::Null:
            return sqlite3_bind_null(stmt, index);
        case Value::Kind::Float:
            return sqlite3_bind_double(stmt, index, v.floatValue());
        case Value::Kind::Integer:
            return sqlite3_bind_int64(stmt, index, v.integerValue());
        case Value::Kind::DateTime:
            return sqlite3_bind_double(stmt, index, toServerSecond(v.dateTimeValue()));
        case Value::Kind::Text:
            if (v.textValue().empty()) return sqlite3_bind_null(stmt, index);
            return sqlite3_bind_text64(stmt, index, v.textValue().data(), v.textValue().size(),
                                       SQLITE_TRANSIENT, SQLITE_UTF8);
        case Value::Kind::Blob:
            return sqlite3_bind_blob64(stmt, index, v.blobValue().data(), v.blobValue().size(),
                                       SQLITE_TRANSIENT);
    }
    return SQLITE_MISUSE;
}

void resultText(sqlite3_context* ctx, std::string_view text) {
    if (text.empty())
        sqlite3_result_null(ctx);
    else
        sqlite3_result_text64(ctx, text.data(), text.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
}

void resultValue(sqlite3_context* ctx, const Value& v) {
    switch (v.kind()) {
        case Value::Kind::Null:
            sqlite3_result_null(ctx);
            return;
        case Value::Kind::Float:
            sqlite3_result_double(ctx, v.floatValue());
            return;
        case Value::Kind::Integer:
            sqlite3_result_int64(ctx, v.integerValue());
            return;
        case Value::Kind::DateTime:
            sqlite3_result_double(ctx, toServerSecond(v.dateTimeValue()));
            return;
        case Value::Kind::Text:
            resultText(ctx, v.textValue());
            return;
        case Value::Kind::Blob:
            sqlite3_result_blob64(ctx, v.blobValue().data(), v.blobValue().size(),
                                  SQLITE_TRANSIENT);
            return;
    }
}

}  // namespace engine::sqlite
