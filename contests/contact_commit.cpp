#include "contests/contact_commit.h"

#include "engine/log_edit.h"
#include "engine/log_totals.h"
#include "engine/qso_points.h"
#include "engine/record_upkeep.h"

namespace quorva {

LogIoResult CommitContact(const ScoringContext& c, TQSOData& q, ContactPoints points, MultRowFinder rows,
                          ContactStore store) {
  FillRecordPrefix(c, q);
  if (points == ContactPoints::Score) {
    const TQSOPoints pts = CalcQSOPoints(c, q);
    q.Points = pts.Points;
    q.ExtraPoints = pts.ExtraPoints;
    q.BonusPoints = pts.BonusPoints;
  } else {
    // Points kept as received or stored, unless no contest gives them.
    RepairDamagedPoints(c, q);
  }
  MultForm form;
  const MultResult mults = CheckNewMults(c, q, LastCountedQSO(c.LogQSOs), rows, &form);
  // Memory holds what the file holds: every text cut to its field.
  q = AsStored(q);
  if (store == ContactStore::MemoryOnly) {
    CommitQSOInMemory(c, q, mults);
    NoteCommittedMults(c, form, mults);
    return {};
  }
  LogIoResult added = AddQSO(c, q, mults);
  if (added) NoteCommittedMults(c, form, mults);
  return added;
}

}  // namespace quorva
