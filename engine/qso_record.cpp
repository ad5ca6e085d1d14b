/*
 * Converts contacts between TQSOData with UTF-8 texts and the fixed 312-byte record, where each
 * text is a length byte followed by up to its capacity in bytes and each number is copied raw at a
 * fixed offset. EncodeQSO zeroes the buffer and then writes each field, while DecodeQSO and
 * AppendDecodedQSO read the same offsets back. ReadTextField and WriteTextField touch one field of
 * an existing record and leave every other byte alone. MakeQSOId builds a new contact's identifier
 * from the station ID and a time stamp.
 */
#include "engine/qso_record.h"

#include <cstring>

#include "engine/codepage.h"
#include "engine/codepoints.h"
#include "engine/numbers.h"

namespace quorva {
namespace {

// memcpy instead of a pointer cast keeps the copy valid at any offset, such as Freq at 64 or
// Points at 256, with no alignment or aliasing requirement.
template <typename T>
void Put(uint8_t* rec, std::size_t off, T v) {
  std::memcpy(rec + off, &v, sizeof v);  // the record is little-endian, as the host
}
template <typename T>
T Get(const uint8_t* rec, std::size_t off) {
  T v;
  std::memcpy(&v, rec + off, sizeof v);
  return v;
}

std::string DecodeText(const uint8_t* rec, QSOTextField f) {
  std::size_t len = rec[f.offset];
  if (len == 0) return {};
  // Clamping keeps a damaged length from reading into the next field: a length of 200 in Call
  // (capacity 12) reads only 12 bytes.
  if (len > f.capacity) len = f.capacity;
  const char* p = reinterpret_cast<const char*>(rec + f.offset + 1);
  // Almost every field is plain ASCII; only other bytes go through the code page.
  unsigned char high = 0;
  // OR-ing all bytes sets the top bit if any byte is 0x80 or above; "UA3A" stays below 0x80 and is
  // copied unchanged.
  for (std::size_t i = 0; i < len; ++i) high |= static_cast<unsigned char>(p[i]);
  if (high < 0x80) return std::string(p, len);
  return Cp1251ToUtf8(std::string_view(p, len));
}

}  // namespace

std::string ReadTextField(const uint8_t* rec, QSOTextField f) {
  return DecodeText(rec, f);
}

void WriteTextField(uint8_t* rec, QSOTextField f, std::string_view utf8) {
  // Clears the length byte and all capacity bytes, so nothing of an older, longer text remains
  // behind a shorter new one.
  std::memset(rec + f.offset, 0, f.capacity + 1);
  if (IsAscii(utf8)) {
    // ASCII is one byte per character, so cutting at capacity is a plain byte count: a
    // 15-character call keeps its first 12.
    std::size_t n = utf8.size() < f.capacity ? utf8.size() : f.capacity;
    rec[f.offset] = static_cast<uint8_t>(n);
    std::memcpy(rec + f.offset + 1, utf8.data(), n);
    return;
  }
  std::string bytes = EncodeCapped(utf8, f.capacity);
  // The encoded size, not the UTF-8 size, becomes the length byte.
  rec[f.offset] = static_cast<uint8_t>(bytes.size());
  std::memcpy(rec + f.offset + 1, bytes.data(), bytes.size());
}

void EncodeQSO(const TQSOData& q, uint8_t* out) {
  namespace L = qso_layout;
  // Zeroing first leaves all padding zero, including byte 290 when EditedHere is false.
  std::memset(out, 0, kQSORecordSize);
  WriteTextField(out, L::QSOId, q.QSOId);
  Put(out, L::QSODate, q.QSODate);
  WriteTextField(out, L::QSOTime, q.QSOTime);
  WriteTextField(out, L::Call, q.Call);
  WriteTextField(out, L::Band, q.Band);
  Put(out, L::Freq, q.Freq);
  WriteTextField(out, L::Mode, q.Mode);
  WriteTextField(out, L::RSTSent, q.RSTSent);
  WriteTextField(out, L::SentExch, q.SentExch);
  WriteTextField(out, L::RSTRcvd, q.RSTRcvd);
  WriteTextField(out, L::RcvdExch, q.RcvdExch);
  WriteTextField(out, L::Note, q.Note);
  Put(out, L::Points, q.Points);
  Put(out, L::ExtraPoints, q.ExtraPoints);
  Put(out, L::BonusPoints, q.BonusPoints);
  WriteTextField(out, L::MultString, q.MultString);
  WriteTextField(out, L::DXPrefix, q.DXPrefix);
  Put(out, L::ModTime, q.ModTime);
  WriteTextField(out, L::Mark, q.Mark);
  // Byte 290 lies in the padding after DXPrefix (bytes 279 to 289) and before ModTime at 296, so
  // no field write overlaps the flag.
  if (q.EditedHere) out[L::EditedHere] = L::kEditedHereMark;
}

QSOBytes EncodeQSO(const TQSOData& q) {
  QSOBytes b;
  EncodeQSO(q, b.data());
  return b;
}

void DecodeQSO(const uint8_t* in, TQSOData& q) {
  namespace L = qso_layout;
  q.QSOId = DecodeText(in, L::QSOId);
  q.QSODate = Get<double>(in, L::QSODate);
  q.QSOTime = DecodeText(in, L::QSOTime);
  q.Call = DecodeText(in, L::Call);
  q.Band = DecodeText(in, L::Band);
  q.Freq = Get<double>(in, L::Freq);
  q.Mode = DecodeText(in, L::Mode);
  q.RSTSent = DecodeText(in, L::RSTSent);
  q.SentExch = DecodeText(in, L::SentExch);
  q.RSTRcvd = DecodeText(in, L::RSTRcvd);
  q.RcvdExch = DecodeText(in, L::RcvdExch);
  q.Note = DecodeText(in, L::Note);
  q.Points = Get<int32_t>(in, L::Points);
  q.ExtraPoints = Get<int32_t>(in, L::ExtraPoints);
  q.BonusPoints = Get<int32_t>(in, L::BonusPoints);
  q.MultString = DecodeText(in, L::MultString);
  q.DXPrefix = DecodeText(in, L::DXPrefix);
  q.ModTime = Get<double>(in, L::ModTime);
  q.Mark = DecodeText(in, L::Mark);
  // Any byte other than the mark, including a zero from writers that do not know the flag, reads
  // as false.
  q.EditedHere = in[L::EditedHere] == L::kEditedHereMark;
}

TQSOData DecodeQSO(const uint8_t* in) {
  TQSOData q;
  DecodeQSO(in, q);
  return q;
}

void AppendDecodedQSO(TQSODataArr& log, const uint8_t* in) {
  namespace L = qso_layout;
  // Each field made once from its bytes (braces: in order, and aggregates take
  // no parentheses in every compiler), then moved into the log.
  log.push_back(TQSOData{DecodeText(in, L::QSOId), Get<double>(in, L::QSODate), DecodeText(in, L::QSOTime),
                         DecodeText(in, L::Call), DecodeText(in, L::Band), Get<double>(in, L::Freq),
                         DecodeText(in, L::Mode), DecodeText(in, L::RSTSent), DecodeText(in, L::SentExch),
                         DecodeText(in, L::RSTRcvd), DecodeText(in, L::RcvdExch), DecodeText(in, L::Note),
                         Get<int32_t>(in, L::Points), Get<int32_t>(in, L::ExtraPoints),
                         Get<int32_t>(in, L::BonusPoints), DecodeText(in, L::MultString), DecodeText(in, L::DXPrefix),
                         Get<double>(in, L::ModTime), DecodeText(in, L::Mark), in[L::EditedHere] == L::kEditedHereMark});
}

std::string MakeQSOId(int stationId, TDateTime modTime) {
  std::string stamp = FloatToStr(modTime);
  // A stamp of three characters or fewer adds nothing after the underscore, e.g. "7_".
  std::string id = IntToStr(stationId) + "_" + (stamp.size() > 3 ? stamp.substr(3, 10) : std::string());
  // Station 7 gives 2 + 10 = 12 characters; station 123 gives 14, so the last two stamp characters
  // are dropped.
  return id.substr(0, 12);
}

}  // namespace quorva
