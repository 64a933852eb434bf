#pragma once

#include "framework/app_context.h"

namespace context {

// The 16 by 16 top-down RGBA image taken from the first image of desktop-icons/icon.ico
// at build time, referred to in place.
framework::Icon default_window_icon();

}  // namespace context
