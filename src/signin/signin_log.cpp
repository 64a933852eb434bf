#include "signin/signin_log.h"

#include <cstdio>
#include <string>

void log_signin_line(std::string_view message) {
  std::string line = "[tovik-signin] ";
  line += message;
  line += '\n';
  std::fwrite(line.data(), 1, line.size(), stderr);
  std::fflush(stderr);
}
