#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

namespace {

namespace fs = std::filesystem;

// url-check is built beside this test program.
fs::path url_check_path() { return fs::read_symlink("/proc/self/exe").parent_path() / "url-check"; }

// Feeds the lines to url-check and returns what it printed.
std::string run_url_check(std::string_view lines) {
  const fs::path input = fs::path(testing::TempDir()) / ("url-check-input-" + std::to_string(getpid()));
  std::ofstream(input, std::ios::binary) << lines;
  const std::string command = "'" + url_check_path().string() + "' < '" + input.string() + "'";
  std::string output;
  if (FILE* pipe = popen(command.c_str(), "r")) {
    char chunk[4096];
    for (std::size_t n; (n = std::fread(chunk, 1, sizeof chunk, pipe)) > 0;) output.append(chunk, n);
    EXPECT_EQ(pclose(pipe), 0);
  } else {
    ADD_FAILURE() << "cannot run " << command;
  }
  fs::remove(input);
  return output;
}

TEST(UrlCheckTool, PrintsComponentsTabSeparatedOrFail) {
  const std::pair<std::string_view, std::string_view> cases[] = {
      {"https://APP.Tovik.IR:443/a/../b?x#y", "https://app.tovik.ir/b?x#y\thttps:\t\t\tapp.tovik.ir\t\t/b\t?x\t#y"},
      {"https://xn--mgba3a4f16a.ir/", "https://xn--mgba3a4f16a.ir/\thttps:\t\t\txn--mgba3a4f16a.ir\t\t/\t\t"},
      {"https://\xD8\xA7\xDB\x8C\xD8\xB1\xD8\xA7\xD9\x86.ir/",
       "https://xn--mgba3a4f16a.ir/\thttps:\t\t\txn--mgba3a4f16a.ir\t\t/\t\t"},
      {"https://0x7f.1/", "https://127.0.0.1/\thttps:\t\t\t127.0.0.1\t\t/\t\t"},
      {"https://[0:0::1]/", "https://[::1]/\thttps:\t\t\t[::1]\t\t/\t\t"},
      {"http://a b/", "FAIL"},
      {"https:example.com", "https://example.com/\thttps:\t\t\texample.com\t\t/\t\t"},
      {"not a url", "FAIL"},
      {"http://u:p@h:81/p?q#f", "http://u:p@h:81/p?q#f\thttp:\tu\tp\th\t81\t/p\t?q\t#f"},
  };
  std::string input, expected;
  for (const auto& [line, components] : cases) {
    input.append(line).append("\n");
    expected.append(components).append("\n");
  }
  EXPECT_EQ(run_url_check(input), expected);
}

TEST(UrlCheckTool, ReadsCarriageReturnLineEndsAndAFinalLineWithoutEnd) {
  EXPECT_EQ(run_url_check("https://a/\r\nfoo:b"), "https://a/\thttps:\t\t\ta\t\t/\t\t\nfoo:b\tfoo:\t\t\t\t\tb\t\t\n");
}

}  // namespace
