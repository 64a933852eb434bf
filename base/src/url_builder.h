#pragma once

#include <expected>
#include <string>

#include "base/url.h"
#include "url_record.h"

namespace base {

// Moves between a Url (the serialized form with offsets) and the parser's record.
class UrlBuilder {
 public:
  // Writes the record out as the serializer of the URL Standard does.
  static std::expected<Url, std::string> build(const UrlRecord& record);
  static UrlRecord record_of(const Url& url);
};

}  // namespace base
