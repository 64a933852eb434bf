#pragma once

#include <expected>
#include <string>
#include <string_view>

#include "url_record.h"

namespace base {

// The basic URL parser of the URL Standard (no state override), against base
// when one is given, into url (a fresh record).
std::expected<void, std::string> run_url_parser(std::string_view input, const UrlRecord* base, UrlRecord& url);

}  // namespace base
