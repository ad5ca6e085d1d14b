#pragma once
// Per-contest rule tables: rows name their contests first and give the rule's
// arguments after. RuleIndex finds a contest's row by its exact Name.
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace quorva {

using ContestNames = std::vector<std::string_view>;

template <typename Row>
class RuleIndex {
 public:
  // Rows of several tables; a Name listed twice keeps its first row and is
  // reported by Duplicates().
  explicit RuleIndex(std::initializer_list<std::span<const Row>> tables) {
    for (auto table : tables)
      for (const Row& row : table)
        for (std::string_view name : row.names)
          if (!rows_.emplace(name, &row).second) duplicates_.push_back(name);
  }
  const Row* Find(std::string_view name) const {
    auto it = rows_.find(name);
    return it == rows_.end() ? nullptr : it->second;
  }
  const std::vector<std::string_view>& Duplicates() const { return duplicates_; }

 private:
  std::unordered_map<std::string_view, const Row*> rows_;
  std::vector<std::string_view> duplicates_;
};

}  // namespace quorva
