#pragma once
// A log file changed behind the program's back (deleted, cut short, replaced,
// written to by another program) takes no more writes: what is logged stays
// in memory. The operator is told what became of the file and may have the
// whole log in memory written back under the log's name.
#include <string>

#include "desk/operator_messages.h"
#include "engine/qso_record.h"

namespace quorva {

enum class WriteBackOffer {
  Unchanged,  // the file is the one the program holds: nothing was asked
  Declined,   // the operator answered No
  Written,    // the log in memory is in the file
  Failed,     // agreed, but the file could not be written (the operator was told)
};

// Tells the operator what changed and asks whether to write the log in
// memory back as a new file (the file there now kept as ".old"). Says
// nothing when the file is again the one the program holds. ifDeclined,
// when given, says what a No costs on the road that asks (the program ends,
// another log is opened).
WriteBackOffer OfferLogWriteBack(OperatorMessages& messages, const std::string& logFileName, const TQSODataArr& log,
                                 const std::string& ifDeclined = {});

}  // namespace quorva
