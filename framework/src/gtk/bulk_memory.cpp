#include "gtk/bulk_memory.h"

#include <glib.h>
#include <malloc.h>

namespace framework {
namespace {

// The allocator's starting values for both thresholds; once set, they no longer slide with
// the blocks freed, which only makes it give memory back sooner.
constexpr int kDefaultThreshold = 128 * 1024;
constexpr gint64 kQuiet = 2 * G_USEC_PER_SEC;

struct BulkState {
  gint64 last_call = 0;
  bool held = false;
};

BulkState& state() {
  static BulkState bulk;
  return bulk;
}

gboolean release_when_quiet(gpointer) {
  BulkState& bulk = state();
  if (g_get_monotonic_time() - bulk.last_call < kQuiet) return G_SOURCE_CONTINUE;
  bulk.held = false;
  mallopt(M_MMAP_THRESHOLD, kDefaultThreshold);
  mallopt(M_TRIM_THRESHOLD, kDefaultThreshold);
  malloc_trim(0);
  return G_SOURCE_REMOVE;
}

}  // namespace

void hold_bulk_memory(std::size_t largest_block) {
  BulkState& bulk = state();
  bulk.last_call = g_get_monotonic_time();
  if (bulk.held) return;
  bulk.held = true;
  // Blocks up to the threshold come from the heap; the trim threshold, twice that, keeps a
  // freed one from being given back before the next call can reuse it.
  const int threshold = static_cast<int>(largest_block);
  mallopt(M_MMAP_THRESHOLD, threshold);
  mallopt(M_TRIM_THRESHOLD, 2 * threshold);
  g_timeout_add_seconds(2, release_when_quiet, nullptr);
}

}  // namespace framework
