// Runs against a private gnome-keyring Secret Service whose keyring is then locked, both
// without a display (the unlock prompt fails at once) and with one (isolated.sh
// --display: the prompt opens, and nobody answers it).
#include <gtest/gtest.h>

#include <cstdlib>
#include <future>

#include "keyring_tools.h"
#include "shared_signin/record_store.h"

namespace shared_signin {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// Runs `operation` and expects a failure with the store's text within the bound; with
// a display, only after an unlock prompt had been up until the bound.
template <class Operation>
void expect_bounded_failure(Operation operation) {
  const bool with_display = std::getenv("DISPLAY") != nullptr;
  auto started = Clock::now();
  auto outcome = std::async(std::launch::async, operation);
  bool prompted = false;
  while (outcome.wait_for(100ms) != std::future_status::ready) prompted = prompted || signin_test::unlock_prompt_showing();
  auto waited = Clock::now() - started;
  auto result = outcome.get();
  ASSERT_FALSE(result);
  EXPECT_FALSE(result.error().empty());
  EXPECT_LT(waited, kStoreTimeout + 1500ms);
  if (with_display) {
    EXPECT_TRUE(prompted) << "no unlock prompt opened";
    EXPECT_GE(waited, kStoreTimeout);
  }
}

// A locked keyring is a failure of every operation, never "no record" or a delete that
// succeeds while the item stays; the locked item stays, no second one appears, and the
// keyring daemon lives on.
TEST(LockedStore, EveryOperationFailsWithinTheBoundAndTheItemStays) {
  const VaultIds ids = vault_ids();
  ASSERT_TRUE(delete_record(ids));
  ASSERT_TRUE(vault_write(ids, shared_record_to_json(SharedRecord{1, "user-7", "refresh/token+=~0123", 1})));
  signin_test::lock_keyring();
  signin_test::note_keyring_daemon();
  {
    SCOPED_TRACE("read");
    expect_bounded_failure([&] { return read_record(ids); });
  }
  {
    SCOPED_TRACE("delete");
    expect_bounded_failure([&] { return delete_record(ids); });
  }
  {
    SCOPED_TRACE("write");
    expect_bounded_failure([&] { return vault_write(ids, R"([1,"other","abcdefghijklmnop"])"); });
  }
  EXPECT_EQ(signin_test::secrets_found_by_secret_tool().size(), 1u);
  EXPECT_TRUE(signin_test::keyring_daemon_unchanged());
}

}  // namespace
}  // namespace shared_signin
