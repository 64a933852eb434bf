#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "base/url.h"

namespace {

struct Components {
  std::string_view input;
  std::string_view href;
  std::string_view protocol;
  std::string_view username;
  std::string_view password;
  std::string_view hostname;
  std::string_view port;
  std::string_view pathname;
  std::string_view search;
  std::string_view hash;
};

void expect_components(const base::Url& url, const Components& expected) {
  EXPECT_EQ(url.href(), expected.href);
  EXPECT_EQ(url.protocol(), expected.protocol);
  EXPECT_EQ(url.username(), expected.username);
  EXPECT_EQ(url.password(), expected.password);
  EXPECT_EQ(url.hostname(), expected.hostname);
  EXPECT_EQ(url.port_text(), expected.port);
  EXPECT_EQ(url.pathname(), expected.pathname);
  EXPECT_EQ(url.search(), expected.search);
  EXPECT_EQ(url.hash(), expected.hash);
}

// Expects the parse to give component text expected, or to fail when expected is "".
void expect_parse(const std::expected<base::Url, std::string>& url, std::string_view (base::Url::*component)() const,
                  std::string_view expected) {
  if (expected.empty()) {
    EXPECT_FALSE(url.has_value()) << url->href();
  } else {
    ASSERT_TRUE(url.has_value()) << url.error();
    EXPECT_EQ(((*url).*component)(), expected);
  }
}

TEST(UrlParser, WritesOutComponentsOfAbsoluteAddresses) {
  const Components cases[] = {
      {"https://APP.Tovik.IR:443/a/../b?x#y", "https://app.tovik.ir/b?x#y", "https:", "", "", "app.tovik.ir", "",
       "/b", "?x", "#y"},
      {"https://app.tovik.ir/app/sanevo?standalone=1&sv=1.0.0.2",
       "https://app.tovik.ir/app/sanevo?standalone=1&sv=1.0.0.2", "https:", "", "", "app.tovik.ir", "",
       "/app/sanevo", "?standalone=1&sv=1.0.0.2", ""},
      {"https:example.org", "https://example.org/", "https:", "", "", "example.org", "", "/", "", ""},
      {"https://////example.com///", "https://example.com///", "https:", "", "", "example.com", "", "///", "", ""},
      {"https://example.com/././foo", "https://example.com/foo", "https:", "", "", "example.com", "", "/foo", "",
       ""},
      {"hello:world", "hello:world", "hello:", "", "", "", "", "world", "", ""},
      {"https:..", "https://../", "https:", "", "", "..", "", "/", "", ""},
      {"https://example.com/demo/..", "https://example.com/", "https:", "", "", "example.com", "", "/", "", ""},
      {"https://example.com/%2e%2E/x", "https://example.com/x", "https:", "", "", "example.com", "", "/x", "",
       ""},
      {"file:///C|/demo", "file:///C:/demo", "file:", "", "", "", "", "/C:/demo", "", ""},
      {"file:///C:/..", "file:///C:/", "file:", "", "", "", "", "/C:/", "", ""},
      {"file://loc%61lhost/", "file:///", "file:", "", "", "", "", "/", "", ""},
      {"file://example.net/x", "file://example.net/x", "file:", "", "", "example.net", "", "/x", "", ""},
      {"https://user:password@example.org/", "https://user:password@example.org/", "https:", "user", "password",
       "example.org", "", "/", "", ""},
      {"https://user@example.org/", "https://user@example.org/", "https:", "user", "", "example.org", "", "/", "",
       ""},
      {"https://:secret@example.org/", "https://:secret@example.org/", "https:", "", "secret", "example.org", "",
       "/", "", ""},
      {"https://@example.org/", "https://example.org/", "https:", "", "", "example.org", "", "/", "", ""},
      {"http://a:b@c:d@host/", "http://a:b%40c%3Ad@host/", "http:", "a", "b%40c%3Ad", "host", "", "/", "", ""},
      {"https://example.org/foo bar", "https://example.org/foo%20bar", "https:", "", "", "example.org", "",
       "/foo%20bar", "", ""},
      {"https://EXAMPLE.com/../x", "https://example.com/x", "https:", "", "", "example.com", "", "/x", "", ""},
      {"https://example.org//", "https://example.org//", "https:", "", "", "example.org", "", "//", "", ""},
      {"https://example.com/[]?[]#[]", "https://example.com/[]?[]#[]", "https:", "", "", "example.com", "",
       "/[]", "?[]", "#[]"},
      {"https://example/%?%#%", "https://example/%?%#%", "https:", "", "", "example", "", "/%", "?%", "#%"},
      {"https://example/%25?%25#%25", "https://example/%25?%25#%25", "https:", "", "", "example", "", "/%25",
       "?%25", "#%25"},
      {"http://example.com:8080/", "http://example.com:8080/", "http:", "", "", "example.com", "8080", "/", "",
       ""},
      {"http://example.com:00080/", "http://example.com/", "http:", "", "", "example.com", "", "/", "", ""},
      {"ws://example.com:80/", "ws://example.com/", "ws:", "", "", "example.com", "", "/", "", ""},
      {"wss://example.com:443/", "wss://example.com/", "wss:", "", "", "example.com", "", "/", "", ""},
      {"ftp://example.com:21/", "ftp://example.com/", "ftp:", "", "", "example.com", "", "/", "", ""},
      {"foo://example.com:80/", "foo://example.com:80/", "foo:", "", "", "example.com", "80", "/", "", ""},
      {"http://example.com:/", "http://example.com/", "http:", "", "", "example.com", "", "/", "", ""},
      {"http:\\\\example.com\\a\\b", "http://example.com/a/b", "http:", "", "", "example.com", "", "/a/b", "",
       ""},
      {"https://x/\"<>`{}^?\"'<>`#\"<>`{}", "https://x/%22%3C%3E%60%7B%7D%5E?%22%27%3C%3E`#%22%3C%3E%60{}",
       "https:", "", "", "x", "", "/%22%3C%3E%60%7B%7D%5E", "?%22%27%3C%3E`", "#%22%3C%3E%60{}"},
      {"foo://x/?'", "foo://x/?'", "foo:", "", "", "x", "", "/", "?'", ""},
      {"https://example.com?", "https://example.com/?", "https:", "", "", "example.com", "", "/", "", ""},
      {"https://example.com#", "https://example.com/#", "https:", "", "", "example.com", "", "/", "", ""},
      {"  https://example.com/\t\na\r\n  ", "https://example.com/a", "https:", "", "", "example.com", "", "/a", "",
       ""},
      {"mailto:user@example.org", "mailto:user@example.org", "mailto:", "", "", "", "", "user@example.org", "",
       ""},
      {"data:text/plain,hi there", "data:text/plain,hi there", "data:", "", "", "", "", "text/plain,hi there", "",
       ""},
      {"data:space ?query", "data:space%20?query", "data:", "", "", "", "", "space%20", "?query", ""},
      {"data:space  #frag", "data:space %20#frag", "data:", "", "", "", "", "space %20", "", "#frag"},
      {"web+demo:/.//not-a-host/", "web+demo:/.//not-a-host/", "web+demo:", "", "", "", "", "//not-a-host/", "",
       ""},
      {"web+demo:/path/..//not-a-host/", "web+demo:/.//not-a-host/", "web+demo:", "", "", "", "",
       "//not-a-host/", "", ""},
      {"foo://", "foo://", "foo:", "", "", "", "", "", "", ""},
      {"foo:///bar", "foo:///bar", "foo:", "", "", "", "", "/bar", "", ""},
      {"foo://Host.Example/A", "foo://Host.Example/A", "foo:", "", "", "Host.Example", "", "/A", "", ""},
      {"foo://ex%41mple\xC3\xA9/", "foo://ex%41mple%C3%A9/", "foo:", "", "", "ex%41mple%C3%A9", "", "/", "", ""},
      {"non-special:/a/b/../c", "non-special:/a/c", "non-special:", "", "", "", "", "/a/c", "", ""},
      {"https://example.com/\xC3\xA9?\xC3\xA9#\xC3\xA9", "https://example.com/%C3%A9?%C3%A9#%C3%A9", "https:", "",
       "", "example.com", "", "/%C3%A9", "?%C3%A9", "#%C3%A9"},
  };
  for (const Components& c : cases) {
    SCOPED_TRACE(c.input);
    const auto url = base::parse_url(c.input);
    ASSERT_TRUE(url.has_value()) << url.error();
    expect_components(*url, c);
  }
}

TEST(UrlParser, RefusesWithAnErrorText) {
  const std::string_view cases[] = {
      "not a url",
      "example",
      "",
      "http://a b/",
      "https://ex ample.org/",
      "https://example.com:demo",
      "https://example.com:65536/",
      "http://[www.example.com]/",
      "http://[::1/",
      "https://",
      "http://user@/",
      "http:///",
      "http://exa%mple.com/",
      "http://%25/",
      "http://a<b/",
      "foo://a b/",
      "foo://a^b/",
      "http://1.2.3.4.5/",
      "http://1.2.3.09/",
      "http://256.0.0.1/",
      "http://0x100000000/",
      "http://foo.09/",
      "http://4294967296/",
      "http://[1:2:3:4:5:6:7:8:9]/",
      "http://[1::2::3]/",
      "http://[1:2:3]/",
      "http://[::1.2.3.256]/",
      "http://[::1.2.3]/",
      "http://[:1]/",
      "http://[1:]/",
      "http://xn--/",
      "http://a\xE2\x80\x8D" "b/",
      "http://\xD7\x90" "a/",
      "http://\xEF\xBF\xBD/",
      "http://%FF/",
  };
  for (const std::string_view input : cases) {
    SCOPED_TRACE(input);
    const auto url = base::parse_url(input);
    ASSERT_FALSE(url.has_value()) << url->href();
    EXPECT_FALSE(url.error().empty());
  }
}

// The host as the parser writes it out, for a special and a non-special scheme.
struct HostCase {
  std::string_view input;
  std::string_view special;      // "" when the special parse must fail
  std::string_view non_special;  // "" when the opaque-host parse must fail
};

TEST(UrlParser, ParsesHostsByTheirKind) {
  const HostCase cases[] = {
      {"example.com", "example.com", "example.com"},
      {"EXAMPLE.COM", "example.com", "EXAMPLE.COM"},
      {"example.com.", "example.com.", "example.com."},
      {"xn--mgba3a4f16a.ir", "xn--mgba3a4f16a.ir", "xn--mgba3a4f16a.ir"},
      {"\xD8\xA7\xDB\x8C\xD8\xB1\xD8\xA7\xD9\x86.ir", "xn--mgba3a4f16a.ir",
       "%D8%A7%DB%8C%D8%B1%D8%A7%D9%86.ir"},
      {"fa\xC3\x9F.ExAmPlE", "xn--fa-hia.example", "fa%C3%9F.ExAmPlE"},
      {"a\xC2\xAD" "b", "ab", "a%C2%ADb"},
      {"%41.com", "a.com", "%41.com"},
      {"%e2%98%83", "xn--n3h", "%e2%98%83"},
      {"0x7f.1", "127.0.0.1", "0x7f.1"},
      {"127.0.0.1", "127.0.0.1", "127.0.0.1"},
      {"0x7F000001", "127.0.0.1", "0x7F000001"},
      {"0177.0.0.1", "127.0.0.1", "0177.0.0.1"},
      {"2130706433", "127.0.0.1", "2130706433"},
      {"1.2.3.4.", "1.2.3.4", "1.2.3.4."},
      {"192.168.257", "192.168.1.1", "192.168.257"},
      {"0x", "0.0.0.0", "0x"},
      {"1.0x", "1.0.0.0", "1.0x"},
      {"4294967295", "255.255.255.255", "4294967295"},
      {"09.com", "09.com", "09.com"},
      {"[0:0::1]", "[::1]", "[::1]"},
      {"[0:0:0:0:0:0:0:1]", "[::1]", "[::1]"},
      {"[::]", "[::]", "[::]"},
      {"[1:0::]", "[1::]", "[1::]"},
      {"[1:0:0:2::3:0]", "[1::2:0:0:3:0]", "[1::2:0:0:3:0]"},
      {"[1:0:0:2:0:0:0:3]", "[1:0:0:2::3]", "[1:0:0:2::3]"},
      {"[2001:DB8::ABCD]", "[2001:db8::abcd]", "[2001:db8::abcd]"},
      {"[::ffff:192.168.0.1]", "[::ffff:c0a8:1]", "[::ffff:c0a8:1]"},
      {"[1:2:3:4:5:6:7:8]", "[1:2:3:4:5:6:7:8]", "[1:2:3:4:5:6:7:8]"},
      {"a%20b", "", "a%20b"},
      {"a|b", "", ""},
      {"exa%mple", "", "exa%mple"},
      {"\x01", "", "%01"},
  };
  for (const HostCase& c : cases) {
    SCOPED_TRACE(c.input);
    expect_parse(base::parse_url("https://" + std::string(c.input) + "/"), &base::Url::hostname, c.special);
    expect_parse(base::parse_url("foo://" + std::string(c.input) + "/"), &base::Url::hostname, c.non_special);
  }
}

TEST(UrlParser, KeepsAbsentApartFromEmptyQueryAndFragment) {
  const auto with_empty = base::parse_url("https://a/?#");
  ASSERT_TRUE(with_empty.has_value());
  EXPECT_EQ(with_empty->query(), std::optional<std::string_view>(""));
  EXPECT_EQ(with_empty->fragment(), std::optional<std::string_view>(""));
  EXPECT_EQ(with_empty->search(), "");
  EXPECT_EQ(with_empty->hash(), "");

  const auto without = base::parse_url("https://a/");
  ASSERT_TRUE(without.has_value());
  EXPECT_FALSE(without->query().has_value());
  EXPECT_FALSE(without->fragment().has_value());
}

TEST(UrlParser, ReportsHostPortAndPathKinds) {
  const auto url = base::parse_url("https://[::1]:8443/x");
  ASSERT_TRUE(url.has_value());
  EXPECT_EQ(url->host(), std::optional<std::string_view>("[::1]"));
  EXPECT_EQ(url->port(), std::optional<std::uint16_t>(8443));
  EXPECT_EQ(url->scheme(), "https");
  EXPECT_TRUE(url->is_special());
  EXPECT_FALSE(url->has_opaque_path());

  const auto opaque = base::parse_url("mailto:someone");
  ASSERT_TRUE(opaque.has_value());
  EXPECT_FALSE(opaque->host().has_value());
  EXPECT_FALSE(opaque->port().has_value());
  EXPECT_FALSE(opaque->is_special());
  EXPECT_TRUE(opaque->has_opaque_path());
}

TEST(UrlParser, WritesOutTheOrigin) {
  const std::pair<std::string_view, std::string_view> cases[] = {
      {"https://app.tovik.ir/app/sanevo?x#y", "https://app.tovik.ir"},
      {"https://user:pw@Example.com:443/", "https://example.com"},
      {"http://example.com:8080/", "http://example.com:8080"},
      {"ws://[::1]:81/", "ws://[::1]:81"},
      {"file:///tmp/x", "null"},
      {"foo://example.com/", "null"},
      {"data:text/plain,x", "null"},
      {"blob:https://example.com:443/id", "https://example.com"},
      {"blob:ftp://example.com/id", "null"},
      {"blob:not-a-url", "null"},
  };
  for (const auto& [input, origin] : cases) {
    SCOPED_TRACE(input);
    const auto url = base::parse_url(input);
    ASSERT_TRUE(url.has_value()) << url.error();
    EXPECT_EQ(url->origin(), origin);
  }
}

TEST(UrlParser, ResolvesRelativeAddressesAgainstABase) {
  const auto base_url = base::parse_url("https://user:pw@example.org:8443/a/b/c?q#f");
  ASSERT_TRUE(base_url.has_value());
  const std::pair<std::string_view, std::string_view> cases[] = {
      {"d", "https://user:pw@example.org:8443/a/b/d"},
      {"../d", "https://user:pw@example.org:8443/a/d"},
      {"../../../../d", "https://user:pw@example.org:8443/d"},
      {"/d", "https://user:pw@example.org:8443/d"},
      {"\\d", "https://user:pw@example.org:8443/d"},
      {"//other.example/d", "https://other.example/d"},
      {"?x", "https://user:pw@example.org:8443/a/b/c?x"},
      {"#x", "https://user:pw@example.org:8443/a/b/c?q#x"},
      {"", "https://user:pw@example.org:8443/a/b/c?q"},
      {"https:d", "https://user:pw@example.org:8443/a/b/d"},
      {"http:d", "http://d/"},
      {"foo:d", "foo:d"},
  };
  for (const auto& [input, href] : cases) {
    SCOPED_TRACE(input);
    const auto url = base::parse_url(input, *base_url);
    ASSERT_TRUE(url.has_value()) << url.error();
    EXPECT_EQ(url->href(), href);
  }
}

TEST(UrlParser, ResolvesFileAndOpaqueBases) {
  struct Case {
    std::string_view base, input, href;  // href "" when the parse must fail
  };
  const Case cases[] = {
      {"file:///C:/a/b", "..", "file:///C:/"},
      {"file:///C:/a/b", "../../..", "file:///C:/"},
      {"file:///C:/a/b", "/d", "file:///C:/d"},
      {"file:///C:/a/b", "D|/x", "file:///D:/x"},
      {"file://host/a/b", "c", "file://host/a/c"},
      {"file://host/a/b", "?x", "file://host/a/b?x"},
      {"mailto:x", "#y", "mailto:x#y"},
      {"mailto:x", "y", ""},
      {"web+demo:/a/b", "c", "web+demo:/a/c"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.base) + " + " + std::string(c.input));
    const auto base_url = base::parse_url(c.base);
    ASSERT_TRUE(base_url.has_value()) << base_url.error();
    expect_parse(base::parse_url(c.input, *base_url), &base::Url::href, c.href);
  }
}

TEST(UrlParser, ComparesByHref) {
  EXPECT_EQ(*base::parse_url("HTTPS://Example.com:443"), *base::parse_url("https://example.com/"));
  EXPECT_FALSE(*base::parse_url("https://example.com/a") == *base::parse_url("https://example.com/b"));
}

}  // namespace
