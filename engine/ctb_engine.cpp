#include "engine/ctb_engine.h"

#include <exception>
#include <string>
#include <vector>

#include "engine/database_error.h"
#include "engine/driver.h"
#include "engine/name_compare.h"
#include "engine/session.h"

namespace {

thread_local std::string lastError;

engine::DatabaseHandle* asHandle(ctb_handle* h) {
    return reinterpret_cast<engine::DatabaseHandle*>(h);
}

std::vector<engine::BoundParam> params(const char* const* names, const char* const* values, int n) {
    std::vector<engine::BoundParam> out;
    for (int i = 0; i < n; ++i) {
        if (!names || !names[i]) throw engine::DatabaseError("Parameter name missing");
        out.push_back({engine::upperAscii(names[i]),
                       values && values[i] ? engine::Value::fromText(values[i]) : engine::Value()});
    }
    return out;
}

template <typename F>
int guarded(F&& f) {
    try {
        lastError.clear();
        f();
        return 0;
    } catch (const std::exception& e) {
        lastError = e.what();
    } catch (...) {
        lastError = "Unknown failure";
    }
    return -1;
}

engine::DatabaseHandle& checked(ctb_handle* handle) {
    auto* h = asHandle(handle);
    if (!h || !engine::Session::defaultSession().owns(h))
        throw engine::DatabaseError("Invalid database handle");
    return *h;
}

}  // namespace

extern "C" {

ctb_handle* ctb_open(const char* driver_name, const char* params_text) {
    engine::DatabaseHandle* handle = nullptr;
    guarded([&] {
        handle = engine::Session::defaultSession().open(
            driver_name ? driver_name : "",
            engine::ParamList::fromText(params_text ? params_text : ""));
    });
    return reinterpret_cast<ctb_handle*>(handle);
}

int ctb_execute(ctb_handle* handle, const char* sql, const char* const* names,
                const char* const* values, int n) {
    return guarded([&] {
        auto& h = checked(handle);
        auto cursor = h.connection().execute(sql ? sql : "", params(names, values, n));
        if (cursor) {
            std::vector<engine::Value> row(cursor->columns().size());
            while (cursor->next(row.data())) {
            }
        }
    });
}

int ctb_query(ctb_handle* handle, const char* sql, const char* const* names,
              const char* const* values, int n, ctb_row_callback row, void* context) {
    return guarded([&] {
        auto& h = checked(handle);
        auto cursor = h.connection().execute(sql ? sql : "", params(names, values, n));
        if (!cursor) return;
        const auto& columns = cursor->columns();
        std::vector<std::string> colNames;
        std::vector<const char*> namePtrs;
        for (const auto& c : columns) colNames.push_back(c.name);
        for (const auto& c : colNames) namePtrs.push_back(c.c_str());
        std::vector<engine::Value> rowValues(columns.size());
        std::vector<std::string> texts(columns.size());
        std::vector<const char*> ptrs(columns.size());
        while (cursor->next(rowValues.data())) {
            for (std::size_t i = 0; i < rowValues.size(); ++i) {
                texts[i] = rowValues[i].asText();
                ptrs[i] = rowValues[i].isNull() ? nullptr : texts[i].c_str();
            }
            if (row && row(context, static_cast<int>(columns.size()), namePtrs.data(), ptrs.data()))
                break;
        }
    });
}

void ctb_close(ctb_handle* handle) {
    guarded([&] {
        auto* h = asHandle(handle);
        if (h) engine::Session::defaultSession().close(h);
    });
}

const char* ctb_last_error(void) { return lastError.c_str(); }

}  // extern "C"
