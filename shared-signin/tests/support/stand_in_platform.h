#pragma once

#include <chrono>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "child_process.h"

namespace signin_test {

// The shared stand-in platform (tests/support/platform_server.py) in a child process,
// driven through its control lines. Needs the certificate that isolated.sh provides.
class StandInPlatform {
 public:
  // Port 0 picks a free port.
  explicit StandInPlatform(int port = 0);
  ~StandInPlatform();

  int port() const { return port_; }
  // "https://app.tovik.ir" with the port when it is not 443.
  std::string base_address() const;

  struct Reply {
    int status = 200;
    std::string body{};  // sent as it is, as application/json
    double delay = 0.0;
    bool drop = false;
    bool hang = false;
    int times = 0;  // 0: for every request
  };
  void script(const std::string& path, const Reply& reply);
  void script(const std::string& path, int status, const std::string& body) { script(path, Reply{status, body}); }

  // The recorded requests of `path`, oldest first: method, path, query, headers, body (decoded).
  std::vector<nlohmann::json> requests(const std::string& path);

 private:
  nlohmann::json call(nlohmann::json command);
  ChildProcess process_;
  int port_ = 0;
};

}  // namespace signin_test
