#include "net/plain_json_text.h"

namespace shared_signin {

bool is_plain_json_text(std::string_view text) {
  return !text.starts_with("\xEF\xBB\xBF") && text.find('\0') == std::string_view::npos;
}

}  // namespace shared_signin
