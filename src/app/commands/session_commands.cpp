// The web service session's commands: the viewer, the Discord sign-in and its cancel, role refresh
// and sign-out. Each replaces the session's viewer only when it has a viewer to give.
#include "app/commands/command_registry.hpp"
#include "auth/session_viewer.hpp"

namespace qm {

// Viewer lookup, role refresh and sign-out name the session lane, while sign-in and its cancel
// stay out of it. A sign-in waiting on the user therefore does not occupy that lane.
void register_session_commands(CommandTable& table) {
  table.add<NoArguments, AuthViewer>("auth_viewer", CommandLane::session,
                                     [](const NoArguments&, CommandContext& context) {
                                       return auth::resolve_viewer(context.state, context.services.credentials, false);
                                     });

  // Receives the run's cancel flag, the one auth_cancel_sign_in raises. The two commands must keep
  // different modes, since a cancel queued behind the sign-in could not interrupt it.
  table.add<NoArguments, AuthViewer>(
      "auth_sign_in_discord", CommandMode::pool, [](const NoArguments&, CommandContext& context) {
        return auth::sign_in_to_session(
            context.state, {context.services.credentials, context.services.opener, context.run.sign_in_cancel});
      });

  table.add<NoArguments, NullAnswer>("auth_cancel_sign_in", CommandMode::lane,
                                     [](const NoArguments&, CommandContext& context) {
                                       // Raises the flag and answers at once without waiting for
                                       // the sign-in to end, so the null answer does not mean that
                                       // it has stopped. The answer is the same when no sign-in is
                                       // running.
                                       context.run.sign_in_cancel.store(true);
                                       return nullptr;
                                     });

  table.add<NoArguments, AuthViewer>("auth_refresh_roles", CommandLane::session,
                                     [](const NoArguments&, CommandContext& context) {
                                       return auth::refresh_session_roles(context.state, context.services.credentials);
                                     });

  // Answers a viewer rather than null, so the page can replace the one it shows without a second
  // call.
  table.add<NoArguments, AuthViewer>("auth_logout", CommandLane::session,
                                     [](const NoArguments&, CommandContext& context) {
                                       return auth::log_out_of_session(context.state, context.services.credentials);
                                     });
}

}  // namespace qm
