#include "main/shell_main.h"

#include <pthread.h>

#include <cerrno>
#include <cstdlib>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/system_error.h"
#include "context/asset_table.h"
#include "context/generated_context.h"
#include "framework/app.h"
#include "main/display_name.h"
#include "main/fatal_stop.h"
#include "main/invoke_handler.h"
#include "main/setup_app.h"
#include "main/start_address.h"
#include "signin/signin_switches.h"

namespace {

constexpr std::size_t kContextThreadStackBytes = 8 * 1024 * 1024;

bool invoke_handler_shim(framework::Invocation& call) { return invoke_handler(call); }

void set_env_one(const char* name) {
  if (setenv(name, "1", 1) != 0) {
    fatal_stop(std::string("unable to set ") + name + ": " + base::system_error_text(errno));
  }
}

// The web engine's defaults for Linux desktops; a value already set is kept, whatever it is.
void set_web_engine_defaults() {
  for (const char* name : {"WEBKIT_DISABLE_DMABUF_RENDERER", "WEBKIT_DISABLE_COMPOSITING_MODE"}) {
    if (std::getenv(name) == nullptr) set_env_one(name);
  }
}

// The context build, on a thread of its own: it needs more stack than a default thread has.
class ContextJob {
 public:
  explicit ContextJob(context::AssetTable assets) : assets_(std::move(assets)) {
    pthread_attr_t attributes;
    pthread_attr_init(&attributes);
    pthread_attr_setstacksize(&attributes, kContextThreadStackBytes);
    const int error = pthread_create(&thread_, &attributes, run, this);
    pthread_attr_destroy(&attributes);
    if (error != 0) fatal_stop("unable to create thread with 8MiB stack: " + base::system_error_text(error));
    pthread_setname_np(thread_, "tovik-context");
  }
  ContextJob(const ContextJob&) = delete;
  ContextJob& operator=(const ContextJob&) = delete;

  // Waits for the thread to end and takes what it built.
  framework::AppContext take() {
    pthread_join(thread_, nullptr);
    return std::move(*context_);
  }

 private:
  static void* run(void* raw) {
    auto& job = *static_cast<ContextJob*>(raw);
    job.context_.emplace(context::build_generated_context(std::move(job.assets_)));
    return nullptr;
  }

  context::AssetTable assets_;
  std::optional<framework::AppContext> context_;
  pthread_t thread_{};
};

}  // namespace

void shell_main(int argc, char** argv) {
  const std::vector<std::string> args(argv, argv + argc);
  if (const auto exit_code = run_signin_switches(args)) std::exit(*exit_code);
  set_web_engine_defaults();
  SetupValues values;
  values.start_address = choose_start_address(args);
  values.display_name = product_display_name();

  framework::AppBuilder builder;
  builder.invoke_handler(invoke_handler_shim);
  builder.setup([values = std::move(values)](framework::App& app) { return setup_app(app, values); });

  // The toolkit starts up while the context is being built; the application is built from
  // the context only once that thread has ended.
  ContextJob job(context::make_asset_table());
  auto app = builder.build([&job] { return job.take(); });
  if (!app) fatal_stop("error while running tovik desktop shell: " + app.error());
  framework::run(std::move(*app));
}
