// Runs where no Secret Service is reachable (no session bus): the store must fail,
// quickly and as a failure rather than as "no record".
#include <gtest/gtest.h>

#include "shared_signin/record_store.h"

namespace shared_signin {
namespace {

using namespace std::chrono_literals;

TEST(NoSecretService, EveryStoreOperationFailsQuickly) {
  auto start = std::chrono::steady_clock::now();
  auto read = read_record(vault_ids());
  ASSERT_FALSE(read);
  EXPECT_FALSE(read.error().empty());
  auto written = vault_write(vault_ids(), R"([1,"u","abcdefghijklmnop"])");
  ASSERT_FALSE(written);
  EXPECT_FALSE(written.error().empty());
  EXPECT_FALSE(delete_record(vault_ids()));
  EXPECT_LT(std::chrono::steady_clock::now() - start, 2s);
}

}  // namespace
}  // namespace shared_signin
