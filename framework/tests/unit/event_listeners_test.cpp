/*
 * Exercises the listener registry on its own: page listeners are looked up as ids grouped by
 * webview label, while native listeners come back as handlers that the caller has to run.
 */
#include <gtest/gtest.h>

#include "event_listeners.h"

namespace framework {
namespace {

TEST(EventListenersTest, EmissionsReachTheirListeners) {
  EventListeners listeners;
  listeners.add({1, "main", "ev", std::nullopt});
  listeners.add({2, "second", "ev", std::nullopt});
  listeners.add({3, "main", "ev", std::string("second")});
  listeners.add({4, "main", "other", std::nullopt});
  using Found = std::map<std::string, std::vector<std::uint64_t>, std::less<>>;
  // An emission without a target reaches listener 3 as well, although that one names a target.
  EXPECT_EQ(listeners.recipients("ev", std::nullopt), (Found{{"main", {1, 3}}, {"second", {2}}}));
  // Listener 2 fits because it lives in "second", and listener 3 because it names "second" while
  // living in "main".
  EXPECT_EQ(listeners.recipients("ev", std::string("second")), (Found{{"main", {3}}, {"second", {2}}}));
  EXPECT_EQ(listeners.recipients("ev", std::string("main")), (Found{{"main", {1}}}));
  EXPECT_TRUE(listeners.recipients("none", std::nullopt).empty());
}

TEST(EventListenersTest, RemovalsEndSubscriptions) {
  EventListeners listeners;
  listeners.add({1, "main", "ev", std::nullopt});
  listeners.add({2, "main", "ev", std::nullopt});
  listeners.add({3, "second", "ev", std::nullopt});
  // Label, event and id must all match for a removal to take effect.
  listeners.remove("main", "ev", 1);
  listeners.remove("second", "ev", 2);  // another view's id: nothing
  EXPECT_EQ(listeners.recipients("ev", std::nullopt).at("main"), std::vector<std::uint64_t>{2});
  listeners.remove_webview("main");
  EXPECT_FALSE(listeners.recipients("ev", std::nullopt).contains("main"));
  EXPECT_TRUE(listeners.recipients("ev", std::nullopt).contains("second"));
}

TEST(EventListenersTest, NativeListenersByEvent) {
  EventListeners listeners;
  int calls = 0;
  listeners.add_native("ev", [&](const framework::Json&) { ++calls; });
  // The lookup itself runs nothing; the count rises only through this loop.
  for (const auto& handler : listeners.native_recipients("ev")) handler(nullptr);
  EXPECT_EQ(calls, 1);
  EXPECT_TRUE(listeners.native_recipients("other").empty());
}

}  // namespace
}  // namespace framework
