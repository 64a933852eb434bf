#pragma once

#include <optional>
#include <string>
#include <string_view>

// The label of a further window: the ASCII letters, digits, "_" and "-" of the
// requested label, at most 48 of them; "tovik-game" when none is left.
std::string further_window_label(std::optional<std::string_view> requested);
