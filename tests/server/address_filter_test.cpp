// The server's filter of the addresses it lets in.
#include "server/core/address_filter.h"

#include <gtest/gtest.h>

using namespace quorva;

namespace {

// One row of the table: the list as Parse receives it, the address given to Allows, and the answer
// expected.
struct FilterCase {
  const char* list;
  const char* address;
  bool allowed;
};

}  // namespace

TEST(AddressFilter, AddressesAndNetworks) {
  const FilterCase cases[] = {
      {"", "203.0.113.7", true},  // empty: everyone
      {" \t", "203.0.113.7", true},  // blanks alone are no list either
      {"192.168.1.0/24", "192.168.1.77", true},
      {"192.168.1.0/24", "192.168.2.77", false},
      {"192.168.1.0/24", "::ffff:192.168.1.9", true},  // IPv4 through an IPv6 socket
      {"10.0.0.5", "10.0.0.5", true},
      {"10.0.0.5", "10.0.0.6", false},
      {"172.16.0.0/12", "172.31.255.255", true},
      {"172.16.0.0/12", "172.32.0.1", false},
      {"0.0.0.0/0", "8.8.8.8", true},
      {"127.0.0.1, 192.168.1.0/24;10.1.1.1 ", "10.1.1.1", true},
      {"fd00::/8", "fd12:3456::1", true},
      {"fd00::/8", "fe80::1", false},
      {"fd00::/8", "10.0.0.1", false},  // families do not mix
      {"10.0.0.0/8", "fd00::1", false},
      {"10.0.0.0/8", "not an address", false},
      {"fe80::1%lo", "fe80::1%lo", true},  // a scoped link-local address
      {"fe80::1%lo", "fe80::1", true},
      {"fe80::/10", "fe80::1%eth0", true},
      {"fe80::1", "fe80::2%lo", false},
      {"127.0.0.1", "127.0.0.1%lo", false},  // only IPv6 has scopes
  };
  // Each row gets a new filter, so a list never carries over to the next row; the rows mix commas,
  // semicolons and blanks as separators.
  for (const FilterCase& c : cases) {
    SCOPED_TRACE(std::string(c.list) + " / " + c.address);
    AddressFilter f;
    ASSERT_TRUE(f.Parse(c.list));
    EXPECT_EQ(f.Allows(c.address), c.allowed);
  }
}

TEST(AddressFilter, AValueThatCannotBeReadLeavesTheFilterAsItWas) {
  AddressFilter f;
  ASSERT_TRUE(f.Parse("10.0.0.0/8"));
  // error holds the exact text Parse is expected to write through its second argument when it
  // refuses a list.
  const struct {
    const char* list;
    const char* error;
  } bad[] = {
      {"10.0.0.0/8, lan", "\"lan\" is neither an address nor a network"},
      {"10.0.0.0/33", "\"10.0.0.0/33\" is neither an address nor a network"},
      {"fd00::/129", "\"fd00::/129\" is neither an address nor a network"},
      {"10.0.0.0/", "\"10.0.0.0/\" is neither an address nor a network"},
      {"10.0.0.0/x", "\"10.0.0.0/x\" is neither an address nor a network"},
      {"10.0.0", "\"10.0.0\" is neither an address nor a network"},
      {"fe80::1%", "\"fe80::1%\" is neither an address nor a network"},
      {"10.0.0.1%lo", "\"10.0.0.1%lo\" is neither an address nor a network"},
      {",", "\",\" names no address or network"},
      {" , ;", "\" , ;\" names no address or network"},
  };
  // One filter f serves every bad row, so a refused list that changed the filter even partly would
  // also show in the rows after it.
  for (const auto& c : bad) {
    SCOPED_TRACE(c.list);
    std::string error;
    EXPECT_FALSE(f.Parse(c.list, &error));
    EXPECT_EQ(error, c.error);
    EXPECT_TRUE(f.Allows("10.1.2.3"));
    EXPECT_FALSE(f.Allows("192.168.1.1"));
  }
}
