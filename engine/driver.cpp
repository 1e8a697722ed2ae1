#include "engine/driver.h"

#include <map>
#include <mutex>

#include "engine/name_compare.h"

namespace engine {
namespace {

std::map<std::string, std::shared_ptr<Driver>>& drivers() {
    static std::map<std::string, std::shared_ptr<Driver>> map;
    return map;
}

std::mutex& driversMutex() {
    static std::mutex m;
    return m;
}

}  // namespace

void DriverRegistry::add(std::string name, std::shared_ptr<Driver> driver) {
    std::lock_guard lock(driversMutex());
    drivers()[upperAscii(name)] = std::move(driver);
}

std::shared_ptr<Driver> DriverRegistry::find(std::string_view name) {
    std::lock_guard lock(driversMutex());
    auto it = drivers().find(upperAscii(name));
    return it == drivers().end() ? nullptr : it->second;
}

}  // namespace engine
