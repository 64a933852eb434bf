// The stored sign-in record reader: a record it reads is valid and came from a plain JSON
// text, and written out again it reads back to the same values.
#include <string_view>

#include "fuzz_input.h"
#include "shared_signin/shared_record.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text = fuzz::as_text(data, size);
  auto record = shared_signin::parse_shared_record(text);
  if (!record) return 0;
  fuzz::require_plain_json_text(text);
  fuzz::require(shared_signin::is_valid_user_id(record->user_id), "a record read has a valid user id");
  fuzz::require(shared_signin::is_valid_refresh_token(record->refresh_token),
                "a record read has a valid refresh token");
  auto again = shared_signin::parse_shared_record(shared_signin::shared_record_to_json(*record));
  fuzz::require(again.has_value() && *again == *record, "a record written out reads back to the same values");
  return 0;
}
