#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "framework/app_context.h"

namespace context {

// The application's embedded content: pages stored brotli-compressed and
// decompressed on look-up, with the content-security hashes for all pages and per page.
class AssetTable final : public framework::AssetProvider {
 public:
  using CompressedAssets = std::map<std::string_view, std::string_view, std::less<>>;
  using CspHashes = std::map<std::string_view, std::vector<std::string_view>, std::less<>>;

  AssetTable(CompressedAssets assets, std::vector<std::string_view> global_csp_hashes,
             CspHashes page_csp_hashes);

  // Finds exactly the stored paths; bytes that fail to decompress count as not found.
  std::optional<std::string> get(std::string_view path) const override;
  std::vector<std::string_view> paths() const override;
  // The global hashes, then the page's own.
  std::vector<std::string_view> csp_hashes(std::string_view path) const override;

 private:
  CompressedAssets assets_;
  std::vector<std::string_view> global_csp_hashes_;
  CspHashes page_csp_hashes_;
};

// The table of the compiled-in placeholder page "/index.html"; no hashes.
AssetTable make_asset_table();

}  // namespace context
