// The one-shot switches through the real program: its exit code and its one line,
// under isolated.sh --keyring like the other sign-in tests.
#include "signin_fixture.h"

namespace {

using namespace std::chrono_literals;

struct ProgramRun {
  std::optional<int> exit_code;
  std::string out;
  std::string err;
};

class ProgramSwitches : public signin_test::SigninFixture {
 protected:
  ProgramRun run_program(const std::string& arguments) {
    std::filesystem::path err_file = std::filesystem::path(std::getenv("TOVIK_TEST_SCRATCH")) / "program.err";
    signin_test::ChildProcess program({"/bin/sh", "-c", std::string("\"$0\" ") + arguments + " 2>\"$1\"", SHELL_PROGRAM,
                                       err_file.string()},
                                      {false, true, {}});
    ProgramRun run;
    while (auto line = program.read_line(10s)) run.out += *line + "\n";
    run.exit_code = program.wait(10s);
    std::ifstream in(err_file);
    run.err.assign(std::istreambuf_iterator<char>(in), {});
    return run;
  }
};

TEST_F(ProgramSwitches, StateLineAndExitCode) {
  store_valid_record();
  ProgramRun run = run_program("https://app.tovik.ir/app/x --tovik-signin-state");
  EXPECT_EQ(run.exit_code, 0);
  EXPECT_EQ(run.out, "shared sign-in: signed in\n");
  EXPECT_EQ(run.err, "");
}

TEST_F(ProgramSwitches, SignOutLineAndExitCode) {
  store_valid_record();
  ProgramRun run = run_program("--tovik-signout");
  EXPECT_EQ(run.exit_code, 0);
  EXPECT_EQ(run.out, "shared sign-in: signed out (record removed)\n");
  EXPECT_EQ(run.err, "");
  EXPECT_FALSE(stored_record());
}

TEST_F(ProgramSwitches, BusySignOutFailsWithExitCodeTwo) {
  store_valid_record();
  auto holder = hold_lock_elsewhere();
  ProgramRun run = run_program("--tovik-signout");
  EXPECT_EQ(run.exit_code, 2);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err, "shared sign-in: sign-out failed (busy)\n");
  EXPECT_TRUE(stored_record());
}

}  // namespace
