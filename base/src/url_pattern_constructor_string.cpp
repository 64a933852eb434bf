/*
 * Splits the text of a URL pattern into the still uncompiled texts of its components, with a state
 * machine that runs over the tokens. When a token ends a component, change_state stores the source
 * text from the component's start up to that token. Where the meaning of a stretch shows only
 * later, as with a user name before its "@", the machine scans ahead and rewind_and_set goes back
 * to read the same tokens in the right state. Components passed over get a default text, while
 * those after the end of the input stay unset.
 */
#include "url_pattern_constructor_string.h"

#include <vector>

#include "url_pattern_canonical.h"
#include "url_pattern_tokens.h"

namespace base {
namespace {

// The order matters: state_in compares ranges of these values, and change_state relies on
// kProtocol to kHash following the order of the components in a URL.
enum class State { kInit, kProtocol, kAuthority, kUsername, kPassword, kHostname, kPort, kPathname, kSearch, kHash, kDone };

// The component a state collects, for the states that collect one.
std::optional<UrlPatternPart> part_of(State state) {
  switch (state) {
    case State::kProtocol: return UrlPatternPart::kProtocol;
    case State::kUsername: return UrlPatternPart::kUsername;
    case State::kPassword: return UrlPatternPart::kPassword;
    case State::kHostname: return UrlPatternPart::kHostname;
    case State::kPort: return UrlPatternPart::kPort;
    case State::kPathname: return UrlPatternPart::kPathname;
    case State::kSearch: return UrlPatternPart::kSearch;
    case State::kHash: return UrlPatternPart::kHash;
    // kInit, kAuthority and kDone only scan or stop, so leaving them stores nothing.
    default: return std::nullopt;
  }
}

bool state_in(State state, State first, State last) { return state >= first && state <= last; }

// Serves for one run, as the position and parts are not reset. The source is held as a view that
// the token offsets index, so it must outlive the parser and be the text the tokens were made
// from.
class ConstructorStringParser {
 public:
  ConstructorStringParser(std::string_view source, std::vector<UrlPatternToken> tokens)
      : source_(source), tokens_(std::move(tokens)) {}

  std::expected<UrlPatternParts, std::string> run() {
    while (index_ < tokens_.size()) {
      // A round moves on by one token unless a state change sets the step to 0, which makes the
      // new state read the token at the new index itself.
      increment_ = 1;
      if (tokens_[index_].kind == UrlPatternTokenKind::kEnd) {
        // Still in kInit at the end means that no ":" was found, so there is no protocol.
        if (state_ == State::kInit) {
          return std::unexpected("a URL pattern without a base address must name a protocol: " + std::string(source_));
        }
        if (state_ == State::kAuthority) {
          rewind_and_set(State::kHostname);
          index_ += increment_;
          continue;
        }
        change_state(State::kDone, 0);
        break;
      }
      if (auto step = handle_token(); !step) return std::unexpected(step.error());
      index_ += increment_;
    }
    // Has to happen before the unset parts are filled with "*", or a pattern that names a host
    // would accept any port.
    if (parts_[index_of(UrlPatternPart::kHostname)] && !parts_[index_of(UrlPatternPart::kPort)]) {
      parts_[index_of(UrlPatternPart::kPort)] = "";
    }
    return parts_;
  }

 private:
  static std::size_t index_of(UrlPatternPart part) { return static_cast<std::size_t>(part); }

  std::expected<void, std::string> handle_token() {
    switch (state_) {
      case State::kInit:
        if (is_char(index_, ":")) rewind_and_set(State::kProtocol);
        break;
      case State::kProtocol:
        if (is_char(index_, ":")) {
          const auto special = protocol_pattern_matches_special_scheme(component_text());
          if (!special) return std::unexpected(special.error());
          protocol_is_special_ = *special;
          // The three skipped tokens are "://". Without the slashes a special scheme still has an
          // authority, so "https:a.example" names a host, while "data:x" goes straight to the
          // path.
          if (is_char(index_ + 1, "/") && is_char(index_ + 2, "/")) {
            change_state(State::kAuthority, 3);
          } else {
            change_state(protocol_is_special_ ? State::kAuthority : State::kPathname, 1);
          }
        }
        break;
      case State::kAuthority:
        // The first "@" before any delimiter shows that user information comes first; reaching a
        // delimiter without one shows that the stretch was a host.
        if (is_char(index_, "@")) {
          rewind_and_set(State::kUsername);
        } else if (is_char(index_, "/") || is_search_prefix() || is_char(index_, "#")) {
          rewind_and_set(State::kHostname);
        }
        break;
      case State::kUsername:
        if (is_char(index_, ":")) {
          change_state(State::kPassword, 1);
        } else if (is_char(index_, "@")) {
          change_state(State::kHostname, 1);
        }
        break;
      case State::kPassword:
        if (is_char(index_, "@")) change_state(State::kHostname, 1);
        break;
      case State::kHostname:
        // Colons inside brackets belong to an IPv6 address: in "[::1]:80" the depth is back to 0
        // only at the last colon, which starts the port.
        if (is_char(index_, "[")) {
          ++ipv6_bracket_depth_;
        } else if (is_char(index_, "]")) {
          --ipv6_bracket_depth_;
        } else if (is_char(index_, ":") && ipv6_bracket_depth_ == 0) {
          change_state(State::kPort, 1);
        } else {
          leave_for_path_search_or_hash();
        }
        break;
      case State::kPort:
        leave_for_path_search_or_hash();
        break;
      case State::kPathname:
        leave_for_search_or_hash();
        break;
      case State::kSearch:
        if (is_char(index_, "#")) change_state(State::kHash, 1);
        break;
      case State::kHash:
      case State::kDone:
        break;
    }
    return {};
  }

  void leave_for_path_search_or_hash() {
    // The skip is 0 because the slash is part of the path, whereas "?" and "#" are dropped from
    // the search and hash.
    if (is_char(index_, "/")) {
      change_state(State::kPathname, 0);
    } else {
      leave_for_search_or_hash();
    }
  }

  void leave_for_search_or_hash() {
    if (is_search_prefix()) {
      change_state(State::kSearch, 1);
    } else if (is_char(index_, "#")) {
      change_state(State::kHash, 1);
    }
  }

  // A character of the URL itself, written bare or escaped.
  bool is_char(std::size_t at, std::string_view value) const {
    // The bounds test lets callers look ahead past the last token.
    if (at >= tokens_.size()) return false;
    const UrlPatternToken& token = tokens_[at];
    return (token.kind == UrlPatternTokenKind::kChar || token.kind == UrlPatternTokenKind::kEscapedChar) &&
           token.value == value;
  }

  // A "?" starts the search unless it modifies the wildcard before it.
  bool is_search_prefix() const {
    if (is_char(index_, "?")) return true;
    const UrlPatternToken& token = tokens_[index_];
    if (token.kind != UrlPatternTokenKind::kModifier || token.value != "?") return false;
    // A modifier after "*" stays in the component's text, and compiling that component then
    // refuses it.
    return index_ == 0 || tokens_[index_ - 1].kind != UrlPatternTokenKind::kAsterisk;
  }

  std::string component_text() const {
    // Cuts from the source rather than joining token values, so that escapes survive for the
    // component's own tokenizing.
    const std::size_t begin = tokens_[component_start_].begin;
    return std::string(source_.substr(begin, tokens_[index_].begin - begin));
  }

  // Must be called with the index on the token that ends the current component; `skip` counts the
  // delimiter tokens to step over.
  void change_state(State next, std::size_t skip) {
    if (const auto part = part_of(state_)) parts_[index_of(*part)] = component_text();
    if (state_ != State::kInit && next != State::kDone) {
      // Components jumped over are set, not left open: "data:x" goes from protocol to path, so its
      // host becomes empty and run() then adds an empty port.
      if (state_in(state_, State::kProtocol, State::kPassword) && state_in(next, State::kPort, State::kHash) &&
          !parts_[index_of(UrlPatternPart::kHostname)]) {
        parts_[index_of(UrlPatternPart::kHostname)] = "";
      }
      if (state_in(state_, State::kProtocol, State::kPort) && state_in(next, State::kSearch, State::kHash) &&
          !parts_[index_of(UrlPatternPart::kPathname)]) {
        parts_[index_of(UrlPatternPart::kPathname)] = protocol_is_special_ ? "/" : "";
      }
      if (state_in(state_, State::kProtocol, State::kPathname) && next == State::kHash &&
          !parts_[index_of(UrlPatternPart::kSearch)]) {
        parts_[index_of(UrlPatternPart::kSearch)] = "";
      }
    }
    state_ = next;
    index_ += skip;
    component_start_ = index_;
    increment_ = 0;
  }

  // Stores no text and leaves component_start_ alone, so the tokens already scanned are collected
  // by the next state.
  void rewind_and_set(State next) {
    index_ = component_start_;
    increment_ = 0;
    state_ = next;
  }

  std::string_view source_;
  std::vector<UrlPatternToken> tokens_;
  UrlPatternParts parts_;
  State state_ = State::kInit;
  std::size_t index_ = 0;
  // An index into the tokens, not a byte offset into the source.
  std::size_t component_start_ = 0;
  std::size_t increment_ = 1;
  int ipv6_bracket_depth_ = 0;
  bool protocol_is_special_ = false;
};

}  // namespace

// The returned parts own their text, so the source need only live for the duration of this call.
std::expected<UrlPatternParts, std::string> parse_constructor_string(std::string_view source) {
  auto tokens = tokenize_url_pattern(source);
  if (!tokens) return std::unexpected(tokens.error());
  return ConstructorStringParser(source, std::move(*tokens)).run();
}

}  // namespace base
