#include "main/speech_commands.h"

#include <optional>
#include <string>

#include "main/tts_backend.h"
#include "main/tts_rate.h"
#include "main/tts_request.h"

namespace {

// User-interface thread only, so plain values suffice.
bool availability_probed = false;
bool speech_available = false;

}  // namespace

void tts_available(framework::Invocation& call) {
  if (!availability_probed) {
    speech_available = tts_backend_present();
    availability_probed = true;
  }
  call.resolve(speech_available);
}

void tts_speak(framework::Invocation& call) {
  const auto text = call.required_text("text");
  if (!text) return call.reject(text.error());
  const auto lang = call.optional_text("lang");
  if (!lang) return call.reject(lang.error());
  const auto rate = call.optional_f32("rate");
  if (!rate) return call.reject(rate.error());

  if (!tts_backend_present()) return call.reject("no tts backend");
  const std::string_view spoken = cut_to_scalar_values(*text, kTtsTextLimit);
  if (is_blank_text(spoken)) return call.resolve(nullptr);

  tts_cancel_speech();
  const std::optional<std::string_view> language =
      *lang ? std::optional<std::string_view>(**lang) : std::nullopt;
  const int rate_value = tts_rate_value(rate->value_or(1.0f));
  const auto started = tts_start_speech(tts_speak_arguments(rate_value, language, spoken));
  if (!started) return call.reject(started.error());
  call.resolve(nullptr);
}

void tts_stop(framework::Invocation& call) {
  if (tts_backend_present()) tts_cancel_speech();
  call.resolve(nullptr);
}
