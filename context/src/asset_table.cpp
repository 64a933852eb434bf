#include "context/asset_table.h"

#include "brotli_decompress.h"
#include "embedded_resources.h"

namespace context {

AssetTable::AssetTable(CompressedAssets assets, std::vector<std::string_view> global_csp_hashes,
                       CspHashes page_csp_hashes)
    : assets_(std::move(assets)),
      global_csp_hashes_(std::move(global_csp_hashes)),
      page_csp_hashes_(std::move(page_csp_hashes)) {}

std::optional<std::string> AssetTable::get(std::string_view path) const {
  auto found = assets_.find(path);
  if (found == assets_.end()) return std::nullopt;
  return brotli_decompress(found->second);
}

std::vector<std::string_view> AssetTable::paths() const {
  std::vector<std::string_view> paths;
  for (const auto& [path, bytes] : assets_) paths.push_back(path);
  return paths;
}

std::vector<std::string_view> AssetTable::csp_hashes(std::string_view path) const {
  std::vector<std::string_view> hashes = global_csp_hashes_;
  if (auto page = page_csp_hashes_.find(path); page != page_csp_hashes_.end())
    hashes.insert(hashes.end(), page->second.begin(), page->second.end());
  return hashes;
}

AssetTable make_asset_table() { return AssetTable({{"/index.html", embedded::index_html_br()}}, {}, {}); }

}  // namespace context
