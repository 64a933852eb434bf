// The main of test programs that must run inside isolated.sh (private namespaces, test
// CA, and with ISOLATION_FLAGS such as "--keyring" or "--display --keyring" a private
// Secret Service and display): run directly, the program starts itself again in there.
// Listing the tests needs no isolation, so ctest can discover them without it.
#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <string_view>
#include <unistd.h>
#include <vector>

namespace {

bool only_lists_tests(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    if (std::string_view(argv[i]) == "--gtest_list_tests") return true;
  }
  return false;
}

[[noreturn]] void run_isolated(int argc, char** argv) {
  char self[PATH_MAX];
  ssize_t length = ::readlink("/proc/self/exe", self, sizeof self - 1);
  if (length <= 0) {
    std::perror("readlink /proc/self/exe");
    std::exit(1);
  }
  self[length] = '\0';
  std::vector<std::string> arguments = {ISOLATED_SH};
  // ISOLATION_FLAGS holds the flags separated by spaces.
  std::istringstream flags(ISOLATION_FLAGS);
  for (std::string flag; flags >> flag;) arguments.push_back(flag);
  arguments.insert(arguments.end(), {"--", self});
  arguments.insert(arguments.end(), argv + 1, argv + argc);
  std::vector<char*> pointers;
  for (std::string& argument : arguments) pointers.push_back(argument.data());
  pointers.push_back(nullptr);
  ::execv(pointers[0], pointers.data());
  std::perror(ISOLATED_SH);
  std::exit(1);
}

}  // namespace

int main(int argc, char** argv) {
  // isolated.sh gives every run its own scratch folder; its absence means we are outside.
  if (std::getenv("TOVIK_TEST_SCRATCH") == nullptr && !only_lists_tests(argc, argv)) run_isolated(argc, argv);
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
