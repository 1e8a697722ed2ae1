#pragma once

#include <string_view>

namespace engine {

enum class FieldType { Unknown, Float, Integer, SmallInt, BCD, String, Memo, Date, DateTime, Blob };

std::string_view fieldTypeName(FieldType t);

}  // namespace engine
