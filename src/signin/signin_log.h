#pragma once

#include <string_view>

// Writes "[tovik-signin] " + message + a line feed to standard error as one line. The
// message must carry no token, ticket or user id. Any thread.
void log_signin_line(std::string_view message);
