/*
 * Drives a Secret Service keyring through command-line tools and libsecret, and inspects the
 * results. The tools run through two helpers: output_lines collects what a tool prints, and run
 * feeds it input and insists on exit status 0. The daemon check works across two calls, with
 * note_keyring_daemon filling the variable that keyring_daemon_unchanged compares against.
 */
#include "keyring_tools.h"

#include <chrono>
#include <stdexcept>

#include <libsecret/secret.h>

#include "child_process.h"

namespace signin_test {
namespace {

using namespace std::chrono_literals;

// Names and values alternate, the form in which secret-tool takes attributes on its command line.
const std::vector<std::string> kEntryAttributes = {"service", "ir.tovik.desktop.signin", "username", "shared"};

std::vector<std::string> output_lines(const std::vector<std::string>& argv) {
  ChildProcess tool(argv, {false, true, {}});
  // The output is drained before the wait, since a tool blocked on a full pipe would not exit. The
  // ten seconds apply to each line, not to the whole output.
  std::vector<std::string> lines;
  while (auto line = tool.read_line(10s)) lines.push_back(*line);
  tool.wait(10s);
  return lines;
}

void run(const std::vector<std::string>& argv, const std::string& input = {}) {
  ChildProcess tool(argv, {true, false, {}});
  if (!input.empty()) tool.write_line(input);
  // secret-tool store reads the secret up to the end of its input, so it finishes only once this
  // end is closed.
  tool.close_stdin();
  // An empty optional also differs from 0, so a timeout throws just like a failing status.
  if (tool.wait(10s) != 0) throw std::runtime_error(argv[0] + " failed");
}

}  // namespace

void store_with_secret_tool(const std::string& text) {
  std::vector<std::string> argv = {"secret-tool", "store", "--label=another program"};
  argv.insert(argv.end(), kEntryAttributes.begin(), kEntryAttributes.end());
  // The line feed after it is JSON white space.
  run(argv, text);
}

void store_with_schema_name(const std::string& text, const std::string& schema_name) {
  const SecretSchema schema = {
      schema_name.c_str(),
      SECRET_SCHEMA_DONT_MATCH_NAME,
      {{"service", SECRET_SCHEMA_ATTRIBUTE_STRING}, {"username", SECRET_SCHEMA_ATTRIBUTE_STRING}, {nullptr, {}}},
      0, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr};
  GError* error = nullptr;
  secret_password_store_sync(&schema, SECRET_COLLECTION_DEFAULT, "shared.ir.tovik.desktop.signin", text.c_str(), nullptr,
                             &error, "service", "ir.tovik.desktop.signin", "username", "shared", nullptr);
  if (error != nullptr) {
    std::string message = error->message;
    g_error_free(error);
    throw std::runtime_error("storing under a schema name failed: " + message);
  }
}

std::vector<std::string> secrets_found_by_secret_tool() {
  std::vector<std::string> argv = {"secret-tool", "search", "--all"};
  argv.insert(argv.end(), kEntryAttributes.begin(), kEntryAttributes.end());
  std::vector<std::string> secrets;
  for (const std::string& line : output_lines(argv)) {
    // A line starting with "[" opens a new item with an empty secret, which stays empty if no
    // secret line follows.
    if (line.starts_with("[")) secrets.emplace_back();
    if (line.starts_with("secret = ") && !secrets.empty()) secrets.back() = line.substr(9);
  }
  return secrets;
}

void lock_keyring() { run({LOCK_KEYRING}); }

namespace {

std::string keyring_daemon() {
  auto lines = output_lines({"gdbus", "call", "--session", "--dest", "org.freedesktop.DBus", "--object-path",
                             "/org/freedesktop/DBus", "--method", "org.freedesktop.DBus.GetNameOwner",
                             "org.freedesktop.secrets"});
  // The reply holds the owner's unique bus name, which the bus does not reuse, so a restarted
  // daemon shows up as a different string.
  return lines.empty() ? std::string() : lines.front();
}

std::string noted_daemon;

}  // namespace

void note_keyring_daemon() { noted_daemon = keyring_daemon(); }

// An empty note counts as changed; otherwise two failed lookups would compare equal.
bool keyring_daemon_unchanged() { return !noted_daemon.empty() && keyring_daemon() == noted_daemon; }

bool unlock_prompt_showing() {
  for (const std::string& line : output_lines({"xwininfo", "-root", "-tree"})) {
    if (line.find("\"gcr-prompter\"") != std::string::npos && line.find("Unlock") != std::string::npos) return true;
  }
  return false;
}

}  // namespace signin_test
