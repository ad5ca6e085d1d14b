#pragma once
// Tours that the derivation of a contact starts: contests whose multipliers
// count afresh from each tour. A tour begins with the contact whose time lies
// in another tour than that of the contact logged before it, and the
// derivation of that contact clears the marks, so that a rebuild of the totals
// from the log clears them at the same contact as the live log did.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/mult_rules.h"

namespace quorva {

// "hh:00", "hh:15", "hh:30" or "hh:45" for a time "hh:nn"; none for a time
// whose minutes are not a number from 0 to 59.
std::optional<std::string> QuarterLabel(std::string_view qsoTime);

// The slots of the first list's entries (bit s for slot s) that a contact
// starts afresh in this contest; 0 when it begins no tour.
uint8_t TourSlots(const MultRuleInput& in, const TQSOData& QSO);

// Clears those slots of every entry of the first list.
void StartTour(const ScoringContext& c, uint8_t slots);
// The contest starts tours: a contact's multipliers then depend on the one before it.
bool ContestHasTours(const std::string& name);

}  // namespace quorva
