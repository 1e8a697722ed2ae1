#pragma once

namespace engine {
class RoutineContext;
class RoutineRegistry;
class ParamList;
}  // namespace engine

namespace suite {

// The server's session side: login and role, current company, formats, permissions, error
// messages and the accounting inconsistencies a session collects.
class SessionRoutines {
public:
    static void registerAll(engine::RoutineRegistry& registry);

    // The check every new connection passes: schema version, then the login of a suite
    // database ("USER NAME" and "PASSWORD" of the parameter list).
    static void onConnect(engine::RoutineContext& ctx, const engine::ParamList& params);
};

}  // namespace suite
