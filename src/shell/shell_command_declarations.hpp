/*
 * Binds each shell command's name to the record its arguments are read into, the answer it gives
 * and, for two of them, a check. A record struct holds the members and their defaults, and its
 * json::Layout specialisation maps the page's keys onto those members. ShellCommand::read fills
 * the record through that layout and then runs the check. The constants are gathered in
 * kShellCommands, from which shell_command_shapes builds the page's contract. A new command
 * therefore needs a record with a layout, a constant and an entry in that tuple.
 */
#pragma once
// The shell's own commands ("plugin:dialog|open", "plugin:window|show", ...), each declared once
// with its argument record and its answer: dialogs, the system opener, window operations and
// events. The platform answers every one of them and no other (platform/shell_commands.cpp); the
// page calls them with the types generated from these declarations.
#include "app/command_table.hpp"
#include "json/record.hpp"
#include "shell/shell_arguments.hpp"
#include "shell/shell_command.hpp"

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <variant>
#include <vector>

namespace qm::shell {

// None of its keys is required, so an empty argument object is valid and leaves title and path
// unset, both flags false and the filter list empty.
struct OpenDialogOptions {
  std::optional<std::string> title;
  std::optional<std::string> default_path;
  bool directory = false;
  bool multiple = false;
  std::vector<FileFilter> filters;
};

// Every key may be left out here too. There are no directory or multiple flags, and the answer is
// at most one path.
struct SaveDialogOptions {
  std::optional<std::string> title;
  std::optional<std::string> default_path;
  std::vector<FileFilter> filters;
};

// The order is part of the contract: ShellArguments casts the index of the matched word straight
// to the enum. "warning" is word 1 and so becomes Warning. Reordering either list alone would
// silently change the meaning.
enum class MessageKind { Info, Warning, Error };
inline constexpr std::array<std::string_view, 3> kMessageKindWords = {"info", "warning", "error"};
template <>
struct ShellWords<MessageKind> {
  // Serves both directions: value_of looks the sent word up in it, and shell_value_type writes the
  // page's type from it.
  static constexpr json::WordSet set{"MessageKind", kMessageKindWords};
};

// Shared by the message and ask commands, which differ only in name and answer. A missing kind
// reads as Info.
struct MessageDialogOptions {
  std::string message;
  std::optional<std::string> title;
  MessageKind kind = MessageKind::Info;
};

// Kept in step with kResizeEdgeWords, since the word's index is cast to this type: "SouthEast" is
// word 5 and SouthEast is the enumerator with value 5.
enum class ResizeEdge { East, North, NorthEast, NorthWest, South, SouthEast, SouthWest, West };
// The array size is written out, so a word left off would compile and leave an empty last entry,
// while one too many would not compile.
inline constexpr std::array<std::string_view, 8> kResizeEdgeWords = {"East",  "North",     "NorthEast", "NorthWest",
                                                                     "South", "SouthEast", "SouthWest", "West"};
template <>
struct ShellWords<ResizeEdge> {
  static constexpr json::WordSet set{"ResizeEdge", kResizeEdgeWords};
};

// Only label and url must be sent. After reading, check_webview_window_options validates the
// label, replaces the url and bounds the sizes, so code that gets the record through
// ShellCommand::read sees the settled values.
struct WebviewWindowOptions {
  std::string label;
  std::string url;  // resolved onto the app's origin
  std::optional<std::string> title;
  // Unset when the page sent no size or null; a set one has to lie above 0 and below 100000 to
  // pass the check.
  std::optional<double> width, height, min_width, min_height;
  // The initial values of these flags are what the page gets by leaving a key out, so changing one
  // changes every call that does not send it.
  bool resizable = true;
  bool decorations = true;
  bool transparent = false;
  bool shadow = true;
  bool always_on_top = false;
  bool skip_taskbar = false;
  bool focus = true;
  bool visible = true;
};

struct OpenUrlArgs {
  std::string url;
};

struct RevealItemArgs {
  std::string path;
};

// A window operation's window.
struct WindowArgs {
  std::string label;
};

// Both keys are required, so the false below never stands in for a missing value: a call without
// it fails instead of switching the flag off.
struct WindowFlagArgs {
  std::string label;
  bool value = false;
};

// The edge is required as well; SouthEast is only the value held until the page's word is read.
struct ResizeDraggingArgs {
  std::string label;
  ResizeEdge value = ResizeEdge::SouthEast;
};

struct EmitEventArgs {
  std::string event;
  // Kept as the page's own JSON text, neither decoded nor checked for shape. A payload of null
  // reads like a missing one and leaves this empty.
  std::optional<PageJson> payload;
};

}  // namespace qm::shell

namespace qm::json {

// Not a command's record but the item type of the dialogs' filter lists, with both of its keys
// required.
template <>
struct Layout<shell::FileFilter> {
  static constexpr std::string_view name = "FileFilter";
  static constexpr auto fields = std::tuple{field("name", &shell::FileFilter::name).required(),
                                            field("extensions", &shell::FileFilter::extensions).required()};
};

template <>
struct Layout<shell::OpenDialogOptions> {
  static constexpr std::string_view name = "OpenDialogOptions";
  // Keys are spelled as the page sends them, so "defaultPath" fills default_path. The generated
  // argument type lists them in this same order.
  static constexpr auto fields = std::tuple{
      field("title", &shell::OpenDialogOptions::title), field("defaultPath", &shell::OpenDialogOptions::default_path),
      field("directory", &shell::OpenDialogOptions::directory), field("multiple", &shell::OpenDialogOptions::multiple),
      field("filters", &shell::OpenDialogOptions::filters)};
};

template <>
struct Layout<shell::SaveDialogOptions> {
  static constexpr std::string_view name = "SaveDialogOptions";
  static constexpr auto fields = std::tuple{field("title", &shell::SaveDialogOptions::title),
                                            field("defaultPath", &shell::SaveDialogOptions::default_path),
                                            field("filters", &shell::SaveDialogOptions::filters)};
};

// Only the message must be sent; the generated type marks title and kind with "?:".
template <>
struct Layout<shell::MessageDialogOptions> {
  static constexpr std::string_view name = "MessageDialogOptions";
  static constexpr auto fields = std::tuple{field("message", &shell::MessageDialogOptions::message).required(),
                                            field("title", &shell::MessageDialogOptions::title),
                                            field("kind", &shell::MessageDialogOptions::kind)};
};

template <>
struct Layout<shell::WebviewWindowOptions> {
  static constexpr std::string_view name = "WebviewWindowOptions";
  // Fields are read left to right and the first failure ends the read, so a call lacking both
  // label and url is told about label.
  static constexpr auto fields = std::tuple{field("label", &shell::WebviewWindowOptions::label).required(),
                                            field("url", &shell::WebviewWindowOptions::url).required(),
                                            field("title", &shell::WebviewWindowOptions::title),
                                            field("width", &shell::WebviewWindowOptions::width),
                                            field("height", &shell::WebviewWindowOptions::height),
                                            field("minWidth", &shell::WebviewWindowOptions::min_width),
                                            field("minHeight", &shell::WebviewWindowOptions::min_height),
                                            field("resizable", &shell::WebviewWindowOptions::resizable),
                                            field("decorations", &shell::WebviewWindowOptions::decorations),
                                            field("transparent", &shell::WebviewWindowOptions::transparent),
                                            field("shadow", &shell::WebviewWindowOptions::shadow),
                                            field("alwaysOnTop", &shell::WebviewWindowOptions::always_on_top),
                                            field("skipTaskbar", &shell::WebviewWindowOptions::skip_taskbar),
                                            field("focus", &shell::WebviewWindowOptions::focus),
                                            field("visible", &shell::WebviewWindowOptions::visible)};
};

template <>
struct Layout<shell::OpenUrlArgs> {
  static constexpr std::string_view name = "OpenUrlArgs";
  static constexpr auto fields = std::tuple{field("url", &shell::OpenUrlArgs::url).required()};
};

template <>
struct Layout<shell::RevealItemArgs> {
  static constexpr std::string_view name = "RevealItemArgs";
  static constexpr auto fields = std::tuple{field("path", &shell::RevealItemArgs::path).required()};
};

template <>
struct Layout<shell::WindowArgs> {
  static constexpr std::string_view name = "WindowArgs";
  static constexpr auto fields = std::tuple{field("label", &shell::WindowArgs::label).required()};
};

template <>
struct Layout<shell::WindowFlagArgs> {
  static constexpr std::string_view name = "WindowFlagArgs";
  static constexpr auto fields = std::tuple{field("label", &shell::WindowFlagArgs::label).required(),
                                            field("value", &shell::WindowFlagArgs::value).required()};
};

// A word outside kResizeEdgeWords cannot become a ResizeEdge, because value is read through
// ShellWords.
template <>
struct Layout<shell::ResizeDraggingArgs> {
  static constexpr std::string_view name = "ResizeDraggingArgs";
  static constexpr auto fields = std::tuple{field("label", &shell::ResizeDraggingArgs::label).required(),
                                            field("value", &shell::ResizeDraggingArgs::value).required()};
};

template <>
struct Layout<shell::EmitEventArgs> {
  static constexpr std::string_view name = "EmitEventArgs";
  // Since payload is a PageJson that is not required, the page's type shows it as "payload?:
  // unknown".
  static constexpr auto fields = std::tuple{field("event", &shell::EmitEventArgs::event).required(),
                                            field("payload", &shell::EmitEventArgs::payload)};
};

}  // namespace qm::json

namespace qm::shell {

// The path picked, the paths when `multiple` was asked for, or null when none was.
using PickedPaths = std::variant<std::string, std::vector<std::string>, std::nullptr_t>;

// The signature has to match ShellCommand's check pointer. The record is passed by mutable
// reference because this check rewrites its url.
void check_webview_window_options(const ShellArguments& arguments, WebviewWindowOptions& options);
void check_event_name(const ShellArguments& arguments, EmitEventArgs& args);

// With no second initialiser the check stays null, and read returns the record just as
// ShellArguments filled it.
inline constexpr ShellCommand<OpenDialogOptions, PickedPaths> kOpenDialog{"plugin:dialog|open"};
inline constexpr ShellCommand<SaveDialogOptions, std::optional<std::string>> kSaveDialog{"plugin:dialog|save"};
inline constexpr ShellCommand<MessageDialogOptions, NullAnswer> kMessageDialog{"plugin:dialog|message"};
// True when the player answered yes.
inline constexpr ShellCommand<MessageDialogOptions, bool> kAskDialog{"plugin:dialog|ask"};
inline constexpr ShellCommand<OpenUrlArgs, NullAnswer> kOpenUrl{"plugin:opener|open_url"};
inline constexpr ShellCommand<RevealItemArgs, NullAnswer> kRevealItem{"plugin:opener|reveal_item_in_dir"};
inline constexpr ShellCommand<NoArguments, std::vector<std::string>> kAllWindows{"plugin:window|get_all_windows"};
// The check runs inside ShellCommand::read once the whole record is filled, so a wrongly typed
// later key is reported before a bad label.
inline constexpr ShellCommand<WebviewWindowOptions, NullAnswer> kCreateWebviewWindow{
    "plugin:webview|create_webview_window", check_webview_window_options};
inline constexpr ShellCommand<WindowArgs, NullAnswer> kShowWindow{"plugin:window|show"};
inline constexpr ShellCommand<WindowArgs, NullAnswer> kFocusWindow{"plugin:window|set_focus"};
inline constexpr ShellCommand<WindowArgs, NullAnswer> kCloseWindow{"plugin:window|close"};
inline constexpr ShellCommand<WindowFlagArgs, NullAnswer> kSetAlwaysOnTop{"plugin:window|set_always_on_top"};
inline constexpr ShellCommand<WindowFlagArgs, NullAnswer> kSetSkipTaskbar{"plugin:window|set_skip_taskbar"};
inline constexpr ShellCommand<WindowArgs, NullAnswer> kStartDragging{"plugin:window|start_dragging"};
inline constexpr ShellCommand<ResizeDraggingArgs, NullAnswer> kStartResizeDragging{
    "plugin:window|start_resize_dragging"};
// The check covers the event name only; the payload passes through as sent.
inline constexpr ShellCommand<EmitEventArgs, NullAnswer> kEmitEvent{"plugin:event|emit", check_event_name};

// Every shell command, for the page's contract and for the platform's check that it answers each.
inline constexpr auto kShellCommands =
    std::tuple{kOpenDialog,     kSaveDialog,          kMessageDialog,       kAskDialog,   kOpenUrl,     kRevealItem,
               kAllWindows,     kCreateWebviewWindow, kShowWindow,          kFocusWindow, kCloseWindow, kSetAlwaysOnTop,
               kSetSkipTaskbar, kStartDragging,       kStartResizeDragging, kEmitEvent};

// One shape per entry of kShellCommands, in the tuple's order; a constant left out of the tuple
// gets no shape.
std::vector<ShellCommandShape> shell_command_shapes();

}  // namespace qm::shell
