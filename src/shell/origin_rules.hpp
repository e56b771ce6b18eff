#pragma once
// Where pages may go and who may call the shell's own commands: the app's origin, the window
// labels that hold the shell's permissions, and the link rule for everything else.
#include <optional>
#include <string>
#include <string_view>

namespace qm::shell {

inline constexpr std::string_view kAppScheme = "app";
inline constexpr std::string_view kAppHost = "localhost";
inline constexpr std::string_view kAppOrigin = "app://localhost";

// True for "app://localhost" followed by nothing, "/", "?" or "#".
bool is_app_origin_uri(std::string_view uri);

// The windows granted the shell commands: "main" and every label starting "boss-tool-overlay-".
bool window_holds_shell_permissions(std::string_view label);

// A shell command may run for a page of the app's origin in a window that holds the permissions.
bool shell_command_allowed(std::string_view window_label, std::string_view page_uri);

// The schemes handed to the system opener: http, https, mailto and tel (any ASCII case).
bool is_external_link(std::string_view uri);

enum class NavigationVerdict { Stay, OpenExternally, Block };

// What happens when a page tries to load a URI in its own window.
NavigationVerdict classify_navigation(std::string_view uri);

// A window label or event channel the shell accepts: ASCII letters, digits, '-', '/', ':' and '_',
// not empty.
bool is_valid_label(std::string_view label);

// The address a new window opens: a path of the app's origin ("/?overlay=x", "index.html") or a
// URI already on the origin. Anything else (another scheme or host, "//host") gives nothing.
std::optional<std::string> resolve_app_url(std::string_view url);

}  // namespace qm::shell
