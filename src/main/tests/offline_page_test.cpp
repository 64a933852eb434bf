#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "base/process.h"
#include "main/offline_page.h"

namespace {

std::size_t count_of(const std::string& text, const std::string& piece) {
  std::size_t count = 0;
  for (auto at = text.find(piece); at != std::string::npos; at = text.find(piece, at + 1)) ++count;
  return count;
}

TEST(OfflineStatusText, IsTheBilingualLabelAndTheDecimalStatus) {
  EXPECT_EQ(offline_status_text(12), "کدِ خطا · error 12");
  EXPECT_EQ(offline_status_text(0), "کدِ خطا · error 0");
  EXPECT_EQ(offline_status_text(-2147483647 - 1), "کدِ خطا · error -2147483648");
}

TEST(OfflinePageHtml, IsRightToLeftPersianFirstWhateverTheDisplayName) {
  const std::string page = offline_page_html("Sanevo", "https://app.tovik.ir/app/sanevo", 13);
  EXPECT_TRUE(page.starts_with("<!doctype html>\n<html lang=\"fa\" dir=\"rtl\">"));
  EXPECT_NE(page.find("<title>Sanevo</title>"), std::string::npos);
  EXPECT_NE(page.find("<h1>Sanevo</h1>"), std::string::npos);
  EXPECT_NE(page.find("<small>کدِ خطا · error 13</small>"), std::string::npos);
  EXPECT_NE(page.find("<button id=\"r\">دوباره بکوش · Retry</button>"), std::string::npos);
  EXPECT_LT(page.find("به کارسازِ توویک دسترسی نیست."),
            page.find("The Tovik server cannot be reached."));
  EXPECT_NE(page.find("setInterval(go,10000);"), std::string::npos);
  EXPECT_EQ(page.find("{{"), std::string::npos);
}

TEST(OfflinePageHtml, EscapesTheDisplayNameInTitleAndHeading) {
  const std::string page = offline_page_html("A&B <x> \"q\" 'a' &lt;", "https://h/", 12);
  const std::string escaped = "A&amp;B &lt;x&gt; &quot;q&quot; 'a' &amp;lt;";
  EXPECT_NE(page.find("<title>" + escaped + "</title>"), std::string::npos);
  EXPECT_NE(page.find("<h1>" + escaped + "</h1>"), std::string::npos);
}

TEST(OfflinePageHtml, PlaceholderTextInTheDisplayNameStaysText) {
  const std::string page = offline_page_html("{{status_text}}{{start_address}}", "https://h/", 12);
  EXPECT_EQ(count_of(page, "{{status_text}}{{start_address}}"), 2u);
  EXPECT_EQ(count_of(page, "error 12"), 1u);
}

TEST(OfflinePageHtml, WritesTheStartAddressAsALiteralThatCannotEndTheScript) {
  const std::string page = offline_page_html("Sanevo", "https://h/a?x=</script><b>&y=\"1\"", 12);
  EXPECT_NE(page.find("var U=\"https://h/a?x=\\u{3c}/script>\\u{3c}b>&y=\\\"1\\\"\";"), std::string::npos);
  EXPECT_EQ(count_of(page, "</script>"), 1u);
}

// Runs the page's own script in Node with a stand-in document, presses the button and
// gives back what the retry hands to location.replace.
std::string retry_address_in_node(const std::string& page) {
  const std::string reader = R"(
    const html = process.argv[1];
    const script = html.slice(html.indexOf("<script>") + 8, html.lastIndexOf("</script>"));
    let pressed = null;
    const document = { getElementById: (id) => (id === "r" ? { set onclick(f) { pressed = f; } } : null) };
    const location = { replace: (address) => process.stdout.write(address) };
    new Function("document", "location", "setInterval", script)(document, location, () => {});
    pressed();
  )";
  const auto ran = base::run_and_wait("node", {"-e", reader, page},
                                      base::ProcessOptions{.stdout_mode = base::StreamMode::kCapture,
                                                           .stderr_mode = base::StreamMode::kCapture});
  if (!ran || ran->exit_status != 0) return "node failed: " + (ran ? ran->stderr_bytes : ran.error());
  return ran->stdout_bytes;
}

TEST(OfflinePageHtml, ItsScriptReadsTheStartAddressBackExactly) {
  if (!base::run_and_wait("node", {"--version"}, {.stdout_mode = base::StreamMode::kNull})) {
    GTEST_SKIP() << "node is not installed";
  }
  const std::vector<std::string> addresses = {
      "https://app.tovik.ir/app/sanevo?standalone=1&sv=1.0.0.2",
      "https://h/a?x=</script><b>&y=\"1\"&z=\\",
      "https://h/\u0650\u200C\u2028\tsanevo",
  };
  for (const auto& address : addresses) {
    SCOPED_TRACE(address);
    EXPECT_EQ(retry_address_in_node(offline_page_html("Sanevo", address, 12)), address);
  }
}

class FakePlatformWebView : public framework::PlatformWebView {
 public:
  void set_builtin_error_page_enabled(bool enabled) override { builtin_error_page = enabled; }
  void on_navigation_completed(std::function<void(const framework::NavigationCompleted&)> handler) override {
    handlers.push_back(std::move(handler));
  }
  void navigate_to_string(const std::string& html) override { shown.push_back(html); }

  void complete(bool is_success, int status) {
    for (const auto& handler : handlers) handler({is_success, status, "https://app.tovik.ir/x"});
  }

  bool builtin_error_page = true;
  std::vector<std::function<void(const framework::NavigationCompleted&)>> handlers;
  std::vector<std::string> shown;
};

TEST(InstallOfflineHook, TurnsTheBuiltInErrorPageOffAndRegistersOneHandler) {
  FakePlatformWebView view;
  install_offline_hook(view, "Sanevo", "https://app.tovik.ir/app/sanevo");
  EXPECT_FALSE(view.builtin_error_page);
  EXPECT_EQ(view.handlers.size(), 1u);
  EXPECT_TRUE(view.shown.empty());
}

TEST(InstallOfflineHook, ShowsAFreshPageForEveryFailureThatWasNotCancelled) {
  FakePlatformWebView view;
  std::string name = "سانوو";
  std::string start = "https://app.tovik.ir/app/sanevo?standalone=1&sv=1.0.0.2";
  install_offline_hook(view, name, start);
  name.clear();  // the handler keeps copies of its own
  start.clear();

  view.complete(true, 0);
  view.complete(false, kWebErrorStatusOperationCanceled);
  EXPECT_TRUE(view.shown.empty());

  view.complete(false, 12);
  view.complete(false, 13);
  view.complete(false, 0);
  ASSERT_EQ(view.shown.size(), 3u);
  const std::string expected_start = "https://app.tovik.ir/app/sanevo?standalone=1&sv=1.0.0.2";
  EXPECT_EQ(view.shown[0], offline_page_html("سانوو", expected_start, 12));
  EXPECT_EQ(view.shown[1], offline_page_html("سانوو", expected_start, 13));
  EXPECT_EQ(view.shown[2], offline_page_html("سانوو", expected_start, 0));
}

}  // namespace
