#include "brotli_decompress.h"

#include <brotli/decode.h>

#include <array>
#include <memory>

namespace context {

std::optional<std::string> brotli_decompress(std::string_view compressed) {
  std::unique_ptr<BrotliDecoderState, decltype(&BrotliDecoderDestroyInstance)> decoder(
      BrotliDecoderCreateInstance(nullptr, nullptr, nullptr), &BrotliDecoderDestroyInstance);
  if (!decoder) return std::nullopt;
  std::string text;
  std::array<std::uint8_t, 4096> chunk;
  const auto* next_in = reinterpret_cast<const std::uint8_t*>(compressed.data());
  std::size_t available_in = compressed.size();
  for (;;) {
    std::uint8_t* next_out = chunk.data();
    std::size_t available_out = chunk.size();
    BrotliDecoderResult result = BrotliDecoderDecompressStream(decoder.get(), &available_in, &next_in,
                                                               &available_out, &next_out, nullptr);
    text.append(reinterpret_cast<const char*>(chunk.data()), chunk.size() - available_out);
    if (result == BROTLI_DECODER_RESULT_SUCCESS)
      return available_in == 0 ? std::optional<std::string>(std::move(text)) : std::nullopt;
    // Wanting more input once all of it is consumed means the stream is truncated.
    if (result != BROTLI_DECODER_RESULT_NEEDS_MORE_OUTPUT) return std::nullopt;
  }
}

}  // namespace context
