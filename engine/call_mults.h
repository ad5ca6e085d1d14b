#pragma once
// What a call would bring: for a contact still being entered, or a spot, the
// entries of the multiplier lists it would count for, one per kind, with all
// their worked-band marks, so that a window can show on which bands and modes
// each is still needed. Nothing is decided about newness and no contact is
// counted; the names come from the rows of the multiplier derivation.
#include "engine/mult_rules.h"
#include "engine/scoring_context.h"

namespace quorva {

// Mults gets one element per kind that the contest's row shows for this own
// station and contact: a copy of the entry of the formed name; for a growing
// list that lacks the name, an entry of that name with no marks; otherwise a
// blank entry (shown as unknown). Empty for contests without multipliers.
// QSO is the scratch record of the caller (Call, Band, Mode, QSOTime and
// RcvdExch filled); one rule may rewrite its exchange as the derivation
// would. CurMult1Index .. CurMult3Index are not touched. Reads the lists and
// brings their name indexes up to date: callers off the GUI thread hold the
// engine lock.
void GetCallMults(const ScoringContext& c, TQSOData& QSO, TMultArray& Mults, MultRowFinder rows = FindMultRow);

}  // namespace quorva
