#pragma once
// The addresses a team server lets in: single addresses and networks
// ("192.168.1.0/24", "fd00::/8"), IPv4 and IPv6. An empty filter lets
// everyone in.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace quorva {

class AddressFilter {
 public:
  // Reads a list whose entries are separated by commas, semicolons or blanks;
  // an IPv6 address may carry its scope ("fe80::1%eth0"). An entry that is
  // neither an address nor a network, or a list of separators alone, leaves
  // the filter as it was and says so in error.
  bool Parse(std::string_view list, std::string* error = nullptr);
  bool Empty() const { return nets_.empty(); }
  // address: dotted IPv4 or IPv6 text; an IPv4 address mapped into IPv6
  // ("::ffff:10.0.0.5") counts as the IPv4 address. Text that is no address
  // is let in only by an empty filter.
  bool Allows(std::string_view address) const;

 private:
  struct Net {
    std::array<uint8_t, 16> bytes{};  // IPv4 in the first four
    bool v4 = false;
    int bits = 0;  // the leading bits that must match
  };
  std::vector<Net> nets_;
};

}  // namespace quorva
