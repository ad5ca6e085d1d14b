#pragma once
// The contact record: the element of the in-memory log, the record of the log
// file and of the server's file, and the carrier inside every team message.
// On disk and on the wire it is 312 bytes (see EncodeQSO); in memory its texts
// are UTF-8.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/clock.h"

namespace quorva {

constexpr std::size_t kQSORecordSize = 312;
using QSOBytes = std::array<uint8_t, kQSORecordSize>;

struct TQSOData {
  std::string QSOId;       // capacity 12
  TDateTime QSODate = 0;   // whole days
  std::string QSOTime;     // "hh:nn", capacity 8
  std::string Call;        // capacity 12
  std::string Band;        // capacity 12
  double Freq = 0;         // Hz; <= 0 none recorded
  std::string Mode;        // capacity 4
  std::string RSTSent;     // capacity 10
  std::string SentExch;    // capacity 12
  std::string RSTRcvd;     // capacity 10
  std::string RcvdExch;    // capacity 12
  std::string Note;        // capacity 127
  int32_t Points = 0;      // -1: deleted by a team station
  int32_t ExtraPoints = 0;
  int32_t BonusPoints = 0;
  std::string MultString;  // capacity 10
  std::string DXPrefix;    // capacity 10
  TDateTime ModTime = 0;
  std::string Mark;        // "C", "S" or "QTC"; capacity 4
  // Edited on this station and not yet answered by a team server that orders
  // the versions of each contact (see qso_layout::EditedHere): this copy is
  // a change the server has still to hear of, whatever the clocks say.
  bool EditedHere = false;

  bool operator==(const TQSOData&) const = default;
};

using TQSODataArr = std::vector<TQSOData>;

// One text field of the record: where its length byte lies and how many
// characters it holds.
struct QSOTextField {
  std::size_t offset;
  std::size_t capacity;
};

namespace qso_layout {
constexpr QSOTextField QSOId{0, 12};
constexpr std::size_t QSODate = 16;
constexpr QSOTextField QSOTime{24, 8};
constexpr QSOTextField Call{33, 12};
constexpr QSOTextField Band{46, 12};
constexpr std::size_t Freq = 64;
constexpr QSOTextField Mode{72, 4};
constexpr QSOTextField RSTSent{77, 10};
constexpr QSOTextField SentExch{88, 12};
constexpr QSOTextField RSTRcvd{101, 10};
constexpr QSOTextField RcvdExch{112, 12};
constexpr QSOTextField Note{125, 127};
constexpr std::size_t Points = 256;
constexpr std::size_t ExtraPoints = 260;
constexpr std::size_t BonusPoints = 264;
constexpr QSOTextField MultString{268, 10};
constexpr QSOTextField DXPrefix{279, 10};
constexpr std::size_t ModTime = 296;
constexpr QSOTextField Mark{304, 4};
// A byte of the padding in front of ModTime: kEditedHereMark when the copy
// was edited on its station and the server has not answered the edit yet.
// Writers that do not know it leave it zero; it never travels as anything
// but a flag, and a server clears it in what it stores and relays.
constexpr std::size_t EditedHere = 290;
constexpr uint8_t kEditedHereMark = 0xED;
}  // namespace qso_layout

// Writes the record into 312 bytes: padding and the bytes behind each text are
// zero; texts are encoded to Windows-1251 and cut to their capacity.
void EncodeQSO(const TQSOData& q, uint8_t* out);
QSOBytes EncodeQSO(const TQSOData& q);
// Reads 312 bytes. A length byte above the field's capacity is taken as the
// capacity; bytes behind the length are ignored.
void DecodeQSO(const uint8_t* in, TQSOData& q);
TQSOData DecodeQSO(const uint8_t* in);
// Decodes straight into a new element at the end of the log.
void AppendDecodedQSO(TQSODataArr& log, const uint8_t* in);

// Raw access to one field of an encoded record, for code that relays a record
// and must keep every byte it did not change.
std::string ReadTextField(const uint8_t* rec, QSOTextField f);
void WriteTextField(uint8_t* rec, QSOTextField f, std::string_view utf8);

// The identifier of a new contact: station ID, "_", characters 4 to 13 of the
// day count's text (15 significant digits, "." as separator), cut to 12.
std::string MakeQSOId(int stationId, TDateTime modTime);

}  // namespace quorva
