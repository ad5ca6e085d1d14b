#pragma once
// Which contacts of the log ask for which multiplier, kind by kind, as the
// last derivation formed them. Whether a contact is new on a multiplier
// depends only on the contacts before it that ask for the same name (on the
// same band, where the contest marks band by band), so a changed contact moves
// the multipliers of those groups and no others. The rebuild of the totals
// fills this; commits append to it; anything else that changes the log in
// the middle without a rebuild must clear it.
#include <array>
#include <cstdint>
#include <string>
#include <tuple>
#include <unordered_map>
#include <vector>

namespace quorva {

// One kind of one contact: what it asks for and what it got.
struct GroupedKind {
  bool applies = false;
  std::string name;
  int slot = 0;
  bool growing = false;
  bool flagged = false;  // it brought the multiplier
  std::string word;      // its word in the multiplier text
};

struct GroupedContact {
  bool counted = false;  // derived at all (not deleted by a team station)
  int kinds = 0;         // words in the text; 0 when the row wrote the text itself
  uint16_t bit = 0;      // the band's bit
  std::array<GroupedKind, 3> kind;
};

class MultGroupIndex {
 public:
  // Group key: kind, name and the band's bit (0 where marks span every band).
  using Key = std::tuple<int, std::string, uint16_t>;

  void Clear();
  // Starts again for a derivation under contest by the own call.
  void Start(const std::string& contest, const std::string& ownCall, bool bandLocal[3]);
  // Holds every record of a log of size records, built for that contest and call.
  bool Covers(std::size_t size, const std::string& contest, const std::string& ownCall) const;
  // Record i (appended in order, or replaced) as derived now.
  void Set(std::size_t i, GroupedContact g);
  const GroupedContact& At(std::size_t i) const { return records_[i]; }
  GroupedContact& Mutable(std::size_t i) { return records_[i]; }
  bool BandLocal(int kind) const { return bandLocal_[kind]; }
  Key KeyOf(int kind, const GroupedContact& g) const;
  // The records of a group in log order (sorted positions: a rebuild only
  // ever adds at the end); those of them that brought the multiplier; and
  // every slot and band bit its members read (gathered as they join, never
  // taken back).
  struct Group {
    std::vector<uint32_t> members, flagged;
    uint8_t slotMask = 0;
    uint16_t bits = 0;
    bool bandless = false;  // a member whose band has no bit: it is always new
    bool growing = false;   // a member may add its name to the list
  };
  const Group& Members(const Key& key) const;
  // Record i of the group of key now brings its multiplier, or no longer does.
  void SetFlag(const Key& key, std::size_t i, bool flagged);

 private:
  void Enter(std::size_t i, const GroupedContact& g);
  void Leave(std::size_t i, const GroupedContact& g);

  bool built_ = false;
  std::string contest_, ownCall_;
  bool bandLocal_[3] = {true, true, true};
  struct KeyHash {
    std::size_t operator()(const Key& k) const noexcept;
  };
  std::vector<GroupedContact> records_;
  std::unordered_map<Key, Group, KeyHash> groups_;
};

}  // namespace quorva
