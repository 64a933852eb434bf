// Reads one address per line on standard input and prints its components
// tab-separated (href protocol username password hostname port pathname search
// hash), or FAIL when it does not parse, so the parser can be checked against
// any table of cases.
#include <iostream>
#include <string>

#include "base/url.h"

int main() {
  std::ios::sync_with_stdio(false);
  std::string line;
  while (std::getline(std::cin, line)) {
    const auto url = base::parse_url(line);
    if (!url) {
      std::cout << "FAIL\n";
      continue;
    }
    std::cout << url->href() << '\t' << url->protocol() << '\t' << url->username() << '\t' << url->password()
              << '\t' << url->hostname() << '\t' << url->port_text() << '\t' << url->pathname() << '\t'
              << url->search() << '\t' << url->hash() << '\n';
  }
}
