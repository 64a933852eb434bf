/*
 * Runs a Python server as a child process and controls it with one JSON line per command and one
 * per reply. The constructor reads the server's ready line to learn the port; after that, script
 * and requests both go through call, which pairs each command with the next line read. Bodies
 * travel as base64 in both directions.
 */
#include "stand_in_platform.h"

#include <stdexcept>

namespace signin_test {
namespace {

constexpr std::chrono::seconds kControlTimeout{15};

std::string base64_encode(const std::string& bytes) {
  static constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  out.reserve((bytes.size() + 2) / 3 * 4);
  for (std::size_t i = 0; i < bytes.size(); i += 3) {
    // The casts through unsigned char stop bytes above 0x7F from being sign-extended over their
    // neighbours. For example, "Hi" gives 0x486900, whose six-bit groups 18, 6 and 36 become
    // "SGk", and the missing third byte becomes "=".
    unsigned value = static_cast<unsigned char>(bytes[i]) << 16;
    if (i + 1 < bytes.size()) value |= static_cast<unsigned char>(bytes[i + 1]) << 8;
    if (i + 2 < bytes.size()) value |= static_cast<unsigned char>(bytes[i + 2]);
    out += kAlphabet[(value >> 18) & 63];
    out += kAlphabet[(value >> 12) & 63];
    out += i + 1 < bytes.size() ? kAlphabet[(value >> 6) & 63] : '=';
    out += i + 2 < bytes.size() ? kAlphabet[value & 63] : '=';
  }
  return out;
}

std::string base64_decode(const std::string& text) {
  std::string out;
  unsigned value = 0;
  int bits = 0;
  for (char c : text) {
    int digit = c >= 'A' && c <= 'Z' ? c - 'A' : c >= 'a' && c <= 'z' ? c - 'a' + 26 : c >= '0' && c <= '9' ? c - '0' + 52
              : c == '+' ? 62 : c == '/' ? 63 : -1;
    if (digit < 0) continue;
    value = (value << 6) | static_cast<unsigned>(digit);
    bits += 6;
    // A byte is complete as soon as eight bits are waiting. For "SGk=", the second digit makes 12
    // bits and yields "H", the third makes 10 and yields "i", and the two left over are dropped.
    if (bits >= 8) {
      bits -= 8;
      out += static_cast<char>((value >> bits) & 0xFF);
    }
  }
  return out;
}

}  // namespace

StandInPlatform::StandInPlatform(int port)
    : process_({TOVIK_TEST_PYTHON, PLATFORM_SERVER_SCRIPT, "--control", "--port", std::to_string(port)},
               ChildProcess::Options{true, true, {}}) {
  // This line comes unasked and must be taken before any command, or call would mistake it for its
  // own reply.
  auto ready = process_.read_line(kControlTimeout);
  if (!ready) throw std::runtime_error("the stand-in platform did not start");
  nlohmann::json line = nlohmann::json::parse(*ready);
  if (!line.value("ok", false)) throw std::runtime_error("the stand-in platform failed: " + *ready);
  port_ = line["port"].get<int>();
}

StandInPlatform::~StandInPlatform() {
  // An exception leaving a destructor would end the test program, so a server that is already gone
  // must not throw from here.
  try {
    call({{"op", "stop"}});
    process_.wait(std::chrono::seconds(5));
  } catch (const std::exception&) {
    // The destructor of the process kills it.
  }
}

std::string StandInPlatform::base_address() const {
  return port_ == 443 ? "https://app.tovik.ir" : "https://app.tovik.ir:" + std::to_string(port_);
}

void StandInPlatform::script(const std::string& path, const Reply& reply) {
  // The body is encoded because dump throws on strings that are not valid UTF-8, and a scripted
  // body may hold any bytes.
  nlohmann::json command = {{"op", "script"},
                            {"method", "POST"},
                            {"path", path},
                            {"status", reply.status},
                            {"body_base64", base64_encode(reply.body)},
                            {"headers", {{"Content-Type", "application/json"}}},
                            {"delay", reply.delay},
                            {"drop", reply.drop},
                            {"hang", reply.hang}};
  if (reply.times > 0) command["times"] = reply.times;
  call(command);
}

std::vector<nlohmann::json> StandInPlatform::requests(const std::string& path) {
  std::vector<nlohmann::json> found;
  // A reply without "value" comes back as a null JSON, over which the loop runs zero times.
  for (nlohmann::json request : call({{"op", "requests"}, {"path", path}})) {
    request["body"] = base64_decode(request["body"].get<std::string>());
    found.push_back(std::move(request));
  }
  return found;
}

nlohmann::json StandInPlatform::call(nlohmann::json command) {
  // dump without indentation escapes line feeds inside strings, so a command always fits on one
  // line.
  process_.write_line(command.dump());
  auto line = process_.read_line(kControlTimeout);
  if (!line) throw std::runtime_error("the stand-in platform did not answer");
  nlohmann::json reply = nlohmann::json::parse(*line);
  if (!reply.value("ok", false)) throw std::runtime_error("the stand-in platform refused: " + *line);
  return reply.value("value", nlohmann::json());
}

}  // namespace signin_test
