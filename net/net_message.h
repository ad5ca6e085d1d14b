#pragma once
// The team message: 323 bytes, a command word (length byte and 10 characters)
// followed by a whole 312-byte contact record that carries either a contact or
// one short payload (a text, a serial number, a contact identifier). Messages
// keep their bytes as they came, so a record that is passed on changes only
// the fields its command changes.
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/qso_record.h"

namespace quorva {

constexpr std::size_t kNetMessageSize = 323;
constexpr std::size_t kNetCmdCapacity = 10;
constexpr std::size_t kNetQSOOffset = 11;  // the record starts behind the command word
static_assert(kNetQSOOffset + kQSORecordSize == kNetMessageSize);

namespace net_cmd {
inline constexpr std::string_view kLogin = "L";
inline constexpr std::string_view kLoginOk = "L#OK";
inline constexpr std::string_view kErrName = "ERR#NAME";
inline constexpr std::string_view kErrId = "ERR#ID";
inline constexpr std::string_view kRegister = "C";
inline constexpr std::string_view kLeave = "D";
inline constexpr std::string_view kTxState = "TX";
inline constexpr std::string_view kLockSerial = "K";
inline constexpr std::string_view kSerial = "#";
// The server's answer to a K, to the station that sent it alone: the serial
// handed out to it. Stations that do not know it pass it over.
inline constexpr std::string_view kSerialTaken = "#K";
inline constexpr std::string_view kNewQSO = "N";
inline constexpr std::string_view kNewQSONoRelay = "N-";
inline constexpr std::string_view kEditQSO = "E";
inline constexpr std::string_view kDeleteQSO = "R";
inline constexpr std::string_view kSpot = "S";
inline constexpr std::string_view kShDXSpot = "SD";
inline constexpr std::string_view kChat = "M";
inline constexpr std::string_view kFreq = "F";
inline constexpr std::string_view kSyncQSO = "!!";
inline constexpr std::string_view kSyncEnd = "$$";
// On the synchronisation port instead of the log: too many synchronisations
// run now; the station tries again a little later.
inline constexpr std::string_view kSyncBusy = "$BUSY";
// The server's answer to a contact record (N, N-, E, R) that its log file did
// not take, to the sender alone: the record as it came. It was neither stored
// nor relayed; the sender owes it to the server. Stations that do not know it
// pass it over.
inline constexpr std::string_view kNotStored = "ERR#STORE";
// To the stations told ERR#STORE: the log file takes writes again, so what
// they owe can go up now.
inline constexpr std::string_view kStoresAgain = "STORE#OK";
}  // namespace net_cmd

using NetMessageBytes = std::array<uint8_t, kNetMessageSize>;

class TNetMessage {
 public:
  TNetMessage() { bytes_.fill(0); }  // every byte a sender does not set is zero
  static TNetMessage FromBytes(const uint8_t* data);
  // A text command: all-zero contact apart from Note.
  static TNetMessage Text(std::string_view cmd, std::string_view note);
  // A command carrying a whole contact.
  static TNetMessage Contact(std::string_view cmd, const TQSOData& q);
  static TNetMessage Contact(std::string_view cmd, const QSOBytes& rec);

  const NetMessageBytes& Bytes() const { return bytes_; }
  const uint8_t* data() const { return bytes_.data(); }

  // The command word; a length byte above 10 counts as 10.
  std::string Cmd() const;
  void SetCmd(std::string_view cmd);
  // The first character of the command word, 0 when it is empty.
  char CmdChar(std::size_t index) const;

  // The carried record.
  const uint8_t* Record() const { return bytes_.data() + kNetQSOOffset; }
  uint8_t* Record() { return bytes_.data() + kNetQSOOffset; }
  QSOBytes RecordBytes() const;
  TQSOData QSO() const { return DecodeQSO(Record()); }
  void SetQSO(const TQSOData& q) { EncodeQSO(q, Record()); }

  std::string Text(QSOTextField f) const { return ReadTextField(Record(), f); }
  void SetText(QSOTextField f, std::string_view utf8) { WriteTextField(Record(), f, utf8); }
  std::string Note() const { return Text(qso_layout::Note); }
  void SetNote(std::string_view s) { SetText(qso_layout::Note, s); }
  std::string QSOId() const { return Text(qso_layout::QSOId); }
  std::string SentExch() const { return Text(qso_layout::SentExch); }
  void SetSentExch(std::string_view s) { SetText(qso_layout::SentExch, s); }

  // The copy was edited on its station and awaits the server's answer.
  bool EditedHere() const { return Record()[qso_layout::EditedHere] == qso_layout::kEditedHereMark; }
  void SetEditedHere(bool on) { Record()[qso_layout::EditedHere] = on ? qso_layout::kEditedHereMark : 0; }
  // An L#OK of a server that orders the versions of every contact itself:
  // each version it stores gets a modification time later than the one
  // before, and a station's edit is answered with the version stored.
  bool StampsVersions() const { return Record()[kStampsVersionsOffset] == kStampsVersionsMark; }
  void SetStampsVersions() { Record()[kStampsVersionsOffset] = kStampsVersionsMark; }
  // A byte of the padding that a login's record leaves zero.
  static constexpr std::size_t kStampsVersionsOffset = qso_layout::EditedHere + 1;
  static constexpr uint8_t kStampsVersionsMark = 0x5E;
  // An L#OK of a server that answers each K to its sender with the serial
  // handed out to it (#K); the others are told the next free one.
  bool AnswersSerials() const { return Record()[kAnswersSerialsOffset] == kAnswersSerialsMark; }
  void SetAnswersSerials() { Record()[kAnswersSerialsOffset] = kAnswersSerialsMark; }
  static constexpr std::size_t kAnswersSerialsOffset = qso_layout::EditedHere + 2;
  static constexpr uint8_t kAnswersSerialsMark = 0x23;

  TDateTime QSODate() const;
  TDateTime ModTime() const;
  // The carried record's date, frequency and modification time are numbers
  // (neither NaN nor infinite). A record that fails is damaged: a station
  // takes none of it, and the server neither stores nor relays it.
  bool NumbersSound() const;
  void SetModTime(TDateTime t);
  int32_t Points() const;
  void SetPoints(int32_t p);

  // Puts every length byte that exceeds its field's capacity down to the
  // capacity, so that what is stored or passed on is a well-formed record.
  // Well-formed messages are left byte for byte as they are.
  void ClampLengths();

 private:
  NetMessageBytes bytes_;
};

// Two versions of a contact say the same: every field but the modification
// time and the edit mark is equal.
bool SameVersionContent(const TQSOData& a, const TQSOData& b);
// Puts every length byte of a 312-byte record that exceeds its capacity down to it.
void ClampRecordLengths(uint8_t* rec);

// Cuts a byte stream into 323-byte messages. Reads may end anywhere, so bytes
// of an incomplete message wait for the next Feed.
class NetFrameAssembler {
 public:
  void Feed(const uint8_t* data, std::size_t n);
  std::optional<TNetMessage> Next();
  // Bytes of a message that has not arrived whole (discarded when the
  // connection ends).
  std::size_t PendingBytes() const { return buf_.size() - head_; }
  void Reset();

 private:
  std::vector<uint8_t> buf_;
  std::size_t head_ = 0;
};

}  // namespace quorva
