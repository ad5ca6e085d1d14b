#pragma once
// QTC traffic of the WAE contests: the groups of a log's QTC file read back into
// the QTC list and the per-partner counters, a group appended durably, and the
// rules of the QTC window that need no widget (which contacts go out, the
// phrases keyed, the short times completed).
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/qso_record.h"
#include "engine/qtc_data.h"

namespace quorva {

// Each log keeps its QTC traffic beside it, under its own name with this
// extension ("cq.qdk" keeps it in "cq.qtc"), so that the QTCs of one log never
// count in another.
inline constexpr std::string_view kQTCFileExt = ".qtc";
// The one QTC file of every log that earlier versions kept in the working
// directory; a log may take it over as its own.
inline constexpr std::string_view kSharedQTCFile = "QTC.dorvik";
// A station pair exchanges at most this many QTCs.
inline constexpr int32_t kMaxQTCPerPartner = 10;

// QTCs exchanged with one partner.
struct TQTCCount {
  std::string Call;  // at most 12 characters
  int32_t Count = 0;
  bool operator==(const TQTCCount&) const = default;
};
using TQTCCounts = std::vector<TQTCCount>;

// Adds n to the counter of call (exact comparison), creating it when there is none.
void SetQTCForCall(TQTCCounts& counts, const std::string& call, int32_t n);
// The total of the counters whose call equals call; 0 when none.
int32_t GetQTCForCall(const TQTCCounts& counts, const std::string& call);

// What loading the file rebuilds.
struct QTCTraffic {
  TQTCList QTCList;
  TQTCCounts QTCCounts;
  int32_t LastQTCNumber = 0;  // number of the last group this station sent
  int32_t QTCLines = 0;       // QTC lines read; one point each
};

// On which side of each group this station stands.
struct QTCSide {
  bool RTTYMode = false;  // QTCs go both ways; the partner line names both calls
  bool OwnContinentIsEU = false;
  std::string OwnCall;
};

// The QTC file of a log.
std::string QTCFileOf(const std::string& logFileName);
// Makes the shared file of earlier versions the QTC file of a log that has
// none yet (moved, so that no other log takes it too). False with the reason
// when it could not be moved; the shared file is then as it was.
bool AdoptSharedQTCFile(const std::string& shared, const std::string& qtcFile, std::string& error);

// Reads the groups of the file's bytes (Windows-1251). Loading stops quietly
// at a group of fewer than four lines; lines after the last "#" are ignored.
QTCTraffic ParseQTCFile(std::string_view bytes, const QTCSide& side);
// The same from a file; a missing or unreadable file gives no groups.
QTCTraffic LoadQTCFile(const std::string& path, const QTCSide& side);

// One group as it is written.
struct QTCGroup {
  std::string PartnerLine;  // the partner's call, or receiver "|" sender in RTTY
  std::string NumCount;
  std::string DateTime;  // date "|" time
  std::string Freq;
  std::vector<std::string> Lines;  // time "|" call "|" serial
};
// The group's text in the file's form: Windows-1251 lines ended by CR LF,
// closed by "#". Line breaks inside a field are dropped: they would split the group.
std::string FormatQTCGroup(const QTCGroup& group);
// Appends the group and has it on disk before returning. A torn group at the
// end of the file (a write cut short) is never read and is overwritten.
bool AppendQTCGroup(const std::string& path, const QTCGroup& group, std::string& error);

// The mark of a contact passed in a QTC: "QTC", followed by the run ("C") or
// S&P ("S") letter of the mark it had, so that the contact still counts where
// it was made.
std::string QTCMark(const std::string& mark);
// Whether the contact was passed in a QTC.
bool IsQTCMark(const std::string& mark);

// The time of a contact as a QTC carries it: "hh:nn" becomes "hhnn".
std::string QTCTimeOfQSO(const std::string& QSOTime);
// Log indexes of up to count contacts, in log order, that were not passed in
// a QTC yet, are not with the partner himself and were not deleted by a team
// station.
std::vector<std::size_t> PickQTCContacts(const TQSODataArr& log, const std::string& partner, int32_t count);
// A short time typed in the receive grid, completed from the row above: one
// character takes the first three of the time above, two the first two,
// three the first one; anything else stays as typed.
std::string CompleteQTCTime(const std::string& typed, const std::string& above);
// The count a partner announced: the (at most two) characters after the "/"
// of the number field, or 10 when they are no number.
int32_t ExpectedQTCCount(const std::string& numCount);

// One line of a group's QTC text: the QTC time is the text before the first
// "|", the call runs to the next "|" found from the sixth character on, the
// serial is the five characters after it.
struct QTCLineParts {
  std::string Time, Call, Serial;
};
QTCLineParts SplitQTCLine(const std::string& line);

// The QTC lines a submitted log carries: every line of every group but those
// this station (ownCall) passed of a contact that a team station has since
// deleted.
class SubmittedQTC {
 public:
  SubmittedQTC(const TQSODataArr& log, const std::string& ownCall);
  bool Carries(const QTCData& group, const QTCLineParts& line) const;
  // The lines of the list carried: the QTC points.
  int32_t Lines(const TQTCList& list) const;

 private:
  std::string ownCall_;
  // Time and call of the contacts that are only in the log as deleted.
  std::vector<std::string> deletedOnly_;
};

// The phrases keyed to the partner.
std::string QTCAnnouncePhrase(bool rtty, const std::string& partner, const std::string& numCount);
std::string QTCLinePhrase(bool rtty, const std::string& time, const std::string& call, const std::string& exch);
struct QTCRow {
  std::string Time, Call, Exch;
};
// The whole group keyed at once (RTTY "Send QTC"), between transmit and receive.
std::string QTCGroupPhrase(const std::string& partner, const std::string& numCount, const std::vector<QTCRow>& rows);

}  // namespace quorva
