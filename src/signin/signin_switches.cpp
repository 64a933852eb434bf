#include "signin/signin_switches.h"

#include <algorithm>
#include <cstdio>
#include <string_view>

#include "shared_signin/record_store.h"
#include "shared_signin/signin_folder.h"
#include "signin/sign_out.h"
#include "signin/signin_context.h"

namespace {

bool has_switch(const std::vector<std::string>& args, std::string_view name) {
  return std::find(args.begin(), args.end(), name) != args.end();
}

void print_line(std::FILE* stream, const std::string& line) {
  std::fputs((line + "\n").c_str(), stream);
  std::fflush(stream);
}

int report_state(const SigninContext& context) {
  // A store failure reads as no sign-in, like a missing or unreadable entry.
  auto record = shared_signin::read_record(context.vault_ids);
  bool signed_in = record && record->has_value();
  print_line(stdout, signed_in ? "shared sign-in: signed in" : "shared sign-in: signed out");
  return 0;
}

int run_sign_out(SigninContext& context) {
  auto outcome = sign_out(context);
  if (!outcome) {
    print_line(stderr, "shared sign-in: sign-out failed (" + outcome.error() + ")");
    return 2;
  }
  print_line(stdout, *outcome ? "shared sign-in: signed out (record removed)" : "shared sign-in: signed out (no record)");
  return 0;
}

}  // namespace

std::optional<int> run_signin_switches(const std::vector<std::string>& args) {
  bool sign_out_asked = has_switch(args, "--tovik-signout");
  bool state_asked = has_switch(args, "--tovik-signin-state");
  if (!sign_out_asked && !state_asked) return std::nullopt;
  SigninContext context = make_signin_context(shared_signin::signin_dir());
  return state_asked ? report_state(context) : run_sign_out(context);
}
