#include "engine/field_type.h"

namespace engine {

std::string_view fieldTypeName(FieldType t) {
    switch (t) {
        case FieldType::Float:
            return "Float";
        case FieldType::Integer:
            return "Integer";
        case FieldType::SmallInt:
            return "SmallInt";
        case FieldType::BCD:
            return "BCD";
        case FieldType::String:
            return "String";
        case FieldType::Memo:
            return "Memo";
        case FieldType::Date:
            return "Date";
        case FieldType::DateTime:
            return "DateTime";
        case FieldType::Blob:
            return "Blob";
        case FieldType::Unknown:
            break;
    }
    return "Unknown";
}

}  // namespace engine
