#pragma once

#include <expected>
#include <string>
#include <string_view>

#include "url_record.h"

namespace base {

// The basic URL parser of the URL Standard (no state override), against base
// when one is given.
std::expected<UrlRecord, std::string> run_url_parser(std::string_view input, const UrlRecord* base);

}  // namespace base
