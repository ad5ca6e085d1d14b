#pragma once
// The one road of a contact into the log, whoever logs it: the entry windows,
// a contact received from the team, a restored contact and the rescoring.
// The caller has checked the contact (and marked its note where it marks
// one); the commit scores it when asked, derives its multipliers against the
// last counted contact of the log, and adds it to the totals and the file.
#include "engine/log_file.h"
#include "engine/mult_rules.h"
#include "engine/scoring_context.h"

namespace quorva {

enum class ContactPoints {
  Keep,   // the points stay as the record holds them
  Score,  // the contest's points of the contact
};

enum class ContactStore {
  FileAndMemory,  // the file first: a contact it refuses changes nothing
  MemoryOnly,     // a rebuild whose file is written afterwards
};

// q becomes the record as logged. Contacts deleted by a team station
// (Points -1) stay in the log but are never the contact the multiplier rules
// compare with, as in a rebuild of the totals.
LogIoResult CommitContact(const ScoringContext& c, TQSOData& q, ContactPoints points, MultRowFinder rows = FindMultRow,
                          ContactStore store = ContactStore::FileAndMemory);

}  // namespace quorva
