#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "child_process.h"
#include "shared_signin/record_store.h"
#include "shared_signin/signin_folder.h"
#include "stand_in_platform.h"

namespace signin_test {

inline constexpr char kStoredToken[] = "stored-refresh-token-0001";
inline constexpr char kStoredUser[] = "user-42";

// A clean sign-in state in the run's private keyring and folder (isolated.sh), with the
// stand-in platform on port 443 of the built-in platform host.
class SigninFixture : public testing::Test {
 protected:
  void SetUp() override {
    ::unsetenv("TOVIK_SHARED_SIGNIN");
    ::unsetenv("TOVIK_SIGNIN_DIR");
    ASSERT_TRUE(shared_signin::delete_record(shared_signin::vault_ids()));
  }

  void store_record(const std::string& json) { ASSERT_TRUE(shared_signin::vault_write(shared_signin::vault_ids(), json)); }
  void store_valid_record() {
    store_record(std::string(R"({"v":1,"user_id":")") + kStoredUser + R"(","refresh_token":")" + kStoredToken +
                 R"(","updated_at":5})");
  }
  std::optional<shared_signin::SharedRecord> stored_record() {
    auto record = shared_signin::read_record(shared_signin::vault_ids());
    EXPECT_TRUE(record) << record.error();
    return record ? *record : std::nullopt;
  }

  std::filesystem::path folder() const { return shared_signin::signin_dir(); }
  void write_stamp(const std::string& text) {
    std::filesystem::create_directories(folder());
    std::ofstream(folder() / "signed-out-at", std::ios::trunc) << text;
  }

  // Holds the device lock from another process until the returned child is destroyed.
  ChildProcess hold_lock_elsewhere() {
    ChildProcess holder({LOCK_TOOL, "hold", folder().string(), "60"}, {false, true, {}});
    EXPECT_EQ(holder.read_line(std::chrono::seconds(10)), "held");
    return holder;
  }

  StandInPlatform platform{443};
};

struct ProgramRun {
  std::optional<int> exit_code;  // none when it did not end in time
  std::string out;
  std::string err;
};

// The program as built, with `arguments` (shell words) and `environment` ("NAME=value"
// entries) added to ours, waited for up to 10 s.
inline ProgramRun run_program(const std::string& arguments, const std::vector<std::string>& environment = {}) {
  using namespace std::chrono_literals;
  std::filesystem::path err_file = std::filesystem::path(std::getenv("TOVIK_TEST_SCRATCH")) / "program.err";
  ChildProcess program({"/bin/sh", "-c", std::string("\"$0\" ") + arguments + " 2>\"$1\"", SHELL_PROGRAM,
                        err_file.string()},
                       {false, true, environment});
  ProgramRun run;
  while (auto line = program.read_line(10s)) run.out += *line + "\n";
  run.exit_code = program.wait(10s);
  std::ifstream in(err_file);
  run.err.assign(std::istreambuf_iterator<char>(in), {});
  return run;
}

}  // namespace signin_test
