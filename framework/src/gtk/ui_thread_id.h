#pragma once

namespace framework {

// Makes the calling thread the user-interface thread (the one that builds the application).
void set_ui_thread_to_this();

}  // namespace framework
