// The web service session's commands: the viewer, the Discord sign-in and its cancel, role refresh
// and sign-out.
// Each replaces the session's viewer only when it has a viewer to give.
#include "app/command_answers.hpp"
#include "app/commands/command_registry.hpp"
#include "app/session_access.hpp"
#include "auth/sign_in.hpp"
#include "auth/viewer_session.hpp"

namespace qm {

void register_session_commands(CommandTable& table) {
  table.add("auth_viewer", CommandLane::session, {}, [](const CommandArgs&, CommandContext& context) {
    return answer_value(resolve_viewer(context.state, context.services.credentials, false));
  });

  table.add("auth_sign_in_discord", CommandMode::pool, {}, [](const CommandArgs&, CommandContext& context) {
    Result<AuthViewer> viewer = auth::sign_in_discord(
        {context.services.credentials, context.services.opener, context.state.sign_in_cancel_flag});
    if (viewer) set_session_viewer(context.state, *viewer);
    return answer_result(viewer);
  });

  table.add("auth_cancel_sign_in", CommandMode::lane, {}, [](const CommandArgs&, CommandContext& context) {
    context.state.sign_in_cancel_flag.store(true);
    return answer_null();
  });

  table.add("auth_refresh_roles", CommandLane::session, {}, [](const CommandArgs&, CommandContext& context) {
    Result<AuthViewer> viewer = auth::refresh_roles(context.services.credentials);
    if (viewer) set_session_viewer(context.state, *viewer);
    return answer_result(viewer);
  });

  table.add("auth_logout", CommandLane::session, {}, [](const CommandArgs&, CommandContext& context) {
    const AuthViewer viewer = auth::logout(context.services.credentials);
    set_session_viewer(context.state, viewer);
    return answer_value(viewer);
  });
}

}  // namespace qm
