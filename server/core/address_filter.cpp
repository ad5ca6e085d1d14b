/*
 * Reads a list of IPv4 and IPv6 addresses and networks into prefixes, then checks incoming
 * addresses against them. ParseAddress turns text into 16 bytes and an IPv4 flag, folding
 * IPv4-mapped IPv6 into plain IPv4. Because list entries and tested addresses both pass through
 * it, they always compare in one form. Parse builds its list aside and replaces nets_ only when
 * every entry is read.
 */
#include "server/core/address_filter.h"

#include <arpa/inet.h>

#include <algorithm>

#include <optional>

namespace quorva {
namespace {

struct Address {
  std::array<uint8_t, 16> bytes{};
  bool v4 = false;
};

std::optional<Address> ParseAddress(std::string_view text) {
  // A scoped IPv6 address ("fe80::1%eth0") names the interface it is reached
  // through; the address alone decides who it is.
  const std::size_t zone = text.find('%');
  // A zone mark is refused when nothing follows it or when the text has no colon, as in an IPv4
  // address.
  if (zone != std::string_view::npos && (zone + 1 == text.size() || text.find(':') == std::string_view::npos))
    return std::nullopt;
  // With no zone, substr(0, npos) keeps the whole text.
  const std::string s(text.substr(0, zone));
  Address a;
  // IPv4 fills only the first four bytes; the rest stay zero.
  if (::inet_pton(AF_INET, s.c_str(), a.bytes.data()) == 1) {
    a.v4 = true;
    return a;
  }
  if (::inet_pton(AF_INET6, s.c_str(), a.bytes.data()) != 1) return std::nullopt;
  // ::ffff:a.b.c.d is the IPv4 address a.b.c.d seen through an IPv6 socket.
  static constexpr uint8_t kMapped[12] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xff, 0xff};
  if (std::equal(std::begin(kMapped), std::end(kMapped), a.bytes.begin())) {
    std::array<uint8_t, 16> v4{};
    // The last four bytes move to the front, where a directly parsed IPv4 address keeps them.
    std::copy(a.bytes.begin() + 12, a.bytes.end(), v4.begin());
    a.bytes = v4;
    a.v4 = true;
  }
  return a;
}

std::optional<int> ParseBits(std::string_view text, int most) {
  // More than three digits are refused before the loop, so v cannot overflow; most is 32 or 128.
  if (text.empty() || text.size() > 3) return std::nullopt;
  int v = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    v = v * 10 + (c - '0');
  }
  if (v > most) return std::nullopt;
  return v;
}

bool IsSeparator(char c) { return c == ',' || c == ';' || c == ' ' || c == '\t'; }

}  // namespace

bool AddressFilter::Parse(std::string_view list, std::string* error) {
  std::vector<Net> nets;
  bool separatorsOnly = false;
  std::size_t i = 0;
  while (i < list.size()) {
    if (IsSeparator(list[i])) {
      // Only a comma or semicolon sets the flag, so a list of blanks alone gives an empty filter
      // that lets everyone in.
      separatorsOnly |= list[i] != ' ' && list[i] != '\t';
      ++i;
      continue;
    }
    std::size_t end = i;
    while (end < list.size() && !IsSeparator(list[end])) ++end;
    const std::string_view entry = list.substr(i, end - i);
    i = end;
    const std::size_t slash = entry.find('/');
    const std::optional<Address> a = ParseAddress(entry.substr(0, slash));
    std::optional<int> bits;
    // Without a slash the entry is a single host, and all 32 or 128 bits must match.
    if (a) bits = slash == std::string_view::npos ? std::optional<int>(a->v4 ? 32 : 128)
                                                  : ParseBits(entry.substr(slash + 1), a->v4 ? 32 : 128);
    if (!a || !bits) {
      if (error) *error = "\"" + std::string(entry) + "\" is neither an address nor a network";
      return false;
    }
    nets.push_back(Net{a->bytes, a->v4, *bits});
  }
  // Commas or semicolons with nothing between them are no list of everyone:
  // the addresses meant were lost, and letting all in would hide it.
  if (nets.empty() && separatorsOnly) {
    if (error) *error = "\"" + std::string(list) + "\" names no address or network";
    return false;
  }
  nets_ = std::move(nets);
  return true;
}

bool AddressFilter::Allows(std::string_view address) const {
  if (nets_.empty()) return true;
  const std::optional<Address> a = ParseAddress(address);
  if (!a) return false;
  for (const Net& n : nets_) {
    if (n.v4 != a->v4) continue;
    // With bits 20, whole is 2 and rest is 4: two bytes must be equal, then 0xFF00 >> 4 cut to
    // eight bits gives 0xF0, which compares the top four bits of the third byte.
    const int whole = n.bits / 8, rest = n.bits % 8;
    if (!std::equal(n.bytes.begin(), n.bytes.begin() + whole, a->bytes.begin())) continue;
    const uint8_t mask = static_cast<uint8_t>(0xFF00 >> rest);
    // rest == 0 is tested first, so with /32 or /128 the byte after the whole ones is never read.
    if (rest == 0 || ((n.bytes[whole] ^ a->bytes[whole]) & mask) == 0) return true;
  }
  return false;
}

}  // namespace quorva
