#include "context/default_window_icon.h"

#include "embedded_resources.h"

namespace context {

framework::Icon default_window_icon() {
  std::string_view rgba = embedded::default_window_icon_rgba();
  return framework::Icon{.rgba = {reinterpret_cast<const std::uint8_t*>(rgba.data()), rgba.size()},
                         .width = TOVIK_DEFAULT_WINDOW_ICON_SIZE,
                         .height = TOVIK_DEFAULT_WINDOW_ICON_SIZE};
}

}  // namespace context
