/*
 * Answers the framework's own commands, sorted into named groups that each hold a table from
 * command name to answer. A call finds its group first, and the group's handler then looks up the
 * command, runs its answer and settles the call at once. Arguments are checked before an answer
 * acts, and the first bad one becomes the error the page gets.
 */
#include <filesystem>
#include <map>

#include "gtk/page_call.h"
#include "invoke_arguments.h"

namespace framework {
namespace {

using Answer = std::function<CommandResult(App::Impl&, Invocation&)>;
using CommandTable = std::map<std::string, Answer, std::less<>>;

// False means the table has no such command and the call is still unsettled, so the caller must
// settle it; true means it has been settled, be it with a value or an error.
GroupHandler group_of(CommandTable table) {
  return [table = std::move(table)](App::Impl& app, const std::string& command, Invocation& call) {
    auto found = table.find(command);
    if (found == table.end()) return false;
    call.settle(found->second(app, call));
    return true;
  };
}

std::string app_name(const AppContext& context) {
  return context.config.product_name.value_or(context.package_info.name);
}

// Version 1.2.3 with pre-release parts "beta" and "2" and build part "7" gives "1.2.3-beta.2+7";
// empty lists add nothing, not even the sign.
std::string version_text(const SemanticVersion& version) {
  std::string text = std::to_string(version.major) + "." + std::to_string(version.minor) + "." +
                     std::to_string(version.patch);
  for (std::size_t i = 0; i < version.pre_release.size(); ++i) text += (i == 0 ? "-" : ".") + version.pre_release[i];
  for (std::size_t i = 0; i < version.build_metadata.size(); ++i)
    text += (i == 0 ? "+" : ".") + version.build_metadata[i];
  return text;
}

CommandTable app_commands() {
  return {
      {"name", [](App::Impl& app, Invocation&) -> CommandResult { return app_name(app.context); }},
      {"version",
       [](App::Impl& app, Invocation&) -> CommandResult {
         // A version set in the configuration wins and is passed on as written; the package's
         // version is only the fallback.
         if (!app.context.config.version.empty()) return app.context.config.version;
         return version_text(app.context.package_info.version);
       }},
      {"identifier", [](App::Impl& app, Invocation&) -> CommandResult { return app.context.config.identifier; }},
      {std::string(kFrameworkVersionCommand),
       [](App::Impl&, Invocation&) -> CommandResult { return std::string(framework_version()); }},
      {"bundle_type", [](App::Impl&, Invocation&) -> CommandResult { return nullptr; }},
      {"supports_multiple_windows", [](App::Impl&, Invocation&) -> CommandResult { return true; }},
      {"register_listener", [](App::Impl&, Invocation&) -> CommandResult { return nullptr; }},
      {"remove_listener", [](App::Impl&, Invocation&) -> CommandResult { return nullptr; }},
  };
}

// Two failures are told apart: the outer error is a value that cannot be read as an id, the inner
// empty one a key that is absent. The last line unwraps both layers.
std::expected<std::uint64_t, std::string> required_id(const Invocation& call, std::string_view key) {
  auto id = call.optional_u64(key);
  if (!id) return std::unexpected(id.error());
  if (!*id) return std::unexpected(missing_key_text(call.command(), key));
  return **id;
}

// A byte body, a body that is not an object and a missing key all give null, so an emission
// without a payload still goes out.
Json payload_of(const Invocation& call) {
  const auto* body = std::get_if<Json>(&call.body());
  if (body == nullptr || !body->is_object()) return nullptr;
  auto found = body->find("payload");
  return found == body->end() ? Json(nullptr) : *found;
}

CommandTable event_commands() {
  return {
      {"listen",
       [](App::Impl& app, Invocation& call) -> CommandResult {
         auto event = call.required_text("event");
         if (!event) return std::unexpected(event.error());
         auto target = call.optional_text("target");
         if (!target) return std::unexpected(target.error());
         auto handler = required_id(call, "handler");
         if (!handler) return std::unexpected(handler.error());
         // The label comes from the call, not from its arguments, so a page registers listeners
         // only for its own web view.
         app.listeners.add({*handler, call.webview().label(), *event, *target});
         // The page's own handler id is the answer, and it is what unlisten expects back as
         // "eventId".
         return *handler;
       }},
      {"unlisten",
       [](App::Impl& app, Invocation& call) -> CommandResult {
         auto event = call.required_text("event");
         if (!event) return std::unexpected(event.error());
         auto handler = required_id(call, "eventId");
         if (!handler) return std::unexpected(handler.error());
         // Removing a listener that is not there changes nothing and still answers null.
         app.listeners.remove(call.webview().label(), *event, *handler);
         return nullptr;
       }},
      {"emit",
       [](App::Impl& app, Invocation& call) -> CommandResult {
         auto event = call.required_text("event");
         if (!event) return std::unexpected(event.error());
         // The emission is only posted, so the null answer does not mean that a listener has run.
         app.handle().emit(*event, payload_of(call));
         return nullptr;
       }},
      {"emit_to",
       [](App::Impl& app, Invocation& call) -> CommandResult {
         auto target = call.required_text("target");
         if (!target) return std::unexpected(target.error());
         auto event = call.required_text("event");
         if (!event) return std::unexpected(event.error());
         app.handle().emit_to(*target, *event, payload_of(call));
         return nullptr;
       }},
  };
}

Json window_labels(App::Impl& app) {
  Json labels = Json::array();
  // Windows may be looked up from other threads, so the map is read under its mutex; the labels
  // come out in sorted order.
  std::lock_guard lock(app.windows_mutex);
  for (const auto& [label, window] : app.windows) labels.push_back(label);
  return labels;
}

CommandTable window_commands() {
  return {{"get_all_windows", [](App::Impl& app, Invocation&) -> CommandResult { return window_labels(app); }}};
}

CommandTable webview_commands() {
  // A window holds one web view, and the window labels serve as the answer here too.
  return {{"get_all_webviews", [](App::Impl& app, Invocation&) -> CommandResult { return window_labels(app); }}};
}

std::expected<std::filesystem::path, std::string> path_argument(const Invocation& call) {
  auto path = call.required_text("path");
  if (!path) return std::unexpected(path.error());
  return std::filesystem::path(*path);
}

// The part is a plain function pointer, so the lambdas passed in must capture nothing.
CommandResult text_of_path(const Invocation& call, std::string (*part)(const std::filesystem::path&)) {
  auto path = path_argument(call);
  if (!path) return std::unexpected(path.error());
  return part(*path);
}

// These commands work on the path's text alone and never touch the disk, so the path need not
// exist.
CommandTable path_commands() {
  return {
      {"basename",
       [](App::Impl&, Invocation& call) {
         // "/a/b.txt" gives "b.txt", while "/a/b/" gives an empty text because nothing follows the
         // last slash.
         return text_of_path(call, [](const std::filesystem::path& p) { return p.filename().string(); });
       }},
      {"dirname",
       [](App::Impl&, Invocation& call) {
         return text_of_path(call, [](const std::filesystem::path& p) { return p.parent_path().string(); });
       }},
      {"extname",
       [](App::Impl&, Invocation& call) {
         // The dot is kept: "b.txt" gives ".txt". A name whose only dot comes first, such as
         // ".profile", has no extension.
         return text_of_path(call, [](const std::filesystem::path& p) { return p.extension().string(); });
       }},
      {"normalize",
       [](App::Impl&, Invocation& call) {
         // "a/./b/../c" becomes "a/c"; symbolic links are not followed.
         return text_of_path(call, [](const std::filesystem::path& p) { return p.lexically_normal().string(); });
       }},
      {"is_absolute",
       [](App::Impl&, Invocation& call) -> CommandResult {
         auto path = path_argument(call);
         if (!path) return std::unexpected(path.error());
         return path->is_absolute();
       }},
  };
}

const std::map<std::string, GroupHandler, std::less<>>& framework_groups() {
  // Groups without cheap answers are present and answer "Command {} not found".
  static const std::map<std::string, GroupHandler, std::less<>> groups = {
      {"app", group_of(app_commands())},       {"event", group_of(event_commands())},
      {"window", group_of(window_commands())}, {"webview", group_of(webview_commands())},
      {"path", group_of(path_commands())},     {"image", group_of({})},
      {"menu", group_of({})},                  {"resources", group_of({})},
      {"channel", group_of({})},
  };
  return groups;
}

}  // namespace

// Null means no such group. A group with an empty table is still found, and its handler returns
// false, which keeps an unknown group apart from an unknown command. The pointer stays valid
// because the map is built once, on first use, and is constant from then on.
const GroupHandler* find_framework_group(std::string_view group) {
  auto found = framework_groups().find(group);
  return found == framework_groups().end() ? nullptr : &found->second;
}

}  // namespace framework
