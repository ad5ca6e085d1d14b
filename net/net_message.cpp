/*
 * Builds and reads the fixed 323-byte team message, whose contact record lies behind the command
 * word, and cuts a received byte stream into such messages. The field accessors read and write the
 * record in place through the qso_layout offsets, so bytes a command does not touch pass through
 * unchanged. NetFrameAssembler buffers what Feed is given and hands out one whole message per Next
 * call, keeping a read offset into the buffer.
 */
#include "net/net_message.h"

#include <cmath>
#include <cstring>

#include "engine/codepage.h"

namespace quorva {
namespace {

// memcpy reads a value at any offset without alignment or aliasing trouble.
template <typename T>
T Get(const uint8_t* p, std::size_t off) {
  T v;
  std::memcpy(&v, p + off, sizeof v);
  return v;
}
template <typename T>
void Put(uint8_t* p, std::size_t off, T v) {
  std::memcpy(p + off, &v, sizeof v);
}

// The length-prefixed text fields; ClampRecordLengths checks exactly these length bytes.
constexpr QSOTextField kTextFields[] = {
    qso_layout::QSOId,    qso_layout::QSOTime,  qso_layout::Call,    qso_layout::Band,
    qso_layout::Mode,     qso_layout::RSTSent,  qso_layout::SentExch, qso_layout::RSTRcvd,
    qso_layout::RcvdExch, qso_layout::Note,     qso_layout::MultString, qso_layout::DXPrefix,
    qso_layout::Mark,
};

}  // namespace

TNetMessage TNetMessage::FromBytes(const uint8_t* data) {
  TNetMessage m;
  std::memcpy(m.bytes_.data(), data, kNetMessageSize);
  return m;
}

TNetMessage TNetMessage::Text(std::string_view cmd, std::string_view note) {
  TNetMessage m;
  m.SetCmd(cmd);
  m.SetNote(note);
  return m;
}

TNetMessage TNetMessage::Contact(std::string_view cmd, const TQSOData& q) {
  TNetMessage m;
  m.SetCmd(cmd);
  m.SetQSO(q);
  return m;
}

TNetMessage TNetMessage::Contact(std::string_view cmd, const QSOBytes& rec) {
  TNetMessage m;
  m.SetCmd(cmd);
  std::memcpy(m.Record(), rec.data(), kQSORecordSize);
  return m;
}

std::string TNetMessage::Cmd() const {
  // A length byte above 10 is capped, so the read never runs from the command word into the
  // record.
  std::size_t len = bytes_[0] > kNetCmdCapacity ? kNetCmdCapacity : bytes_[0];
  return Cp1251ToUtf8(std::string_view(reinterpret_cast<const char*>(bytes_.data() + 1), len));
}

void TNetMessage::SetCmd(std::string_view cmd) {
  std::string b = EncodeCapped(cmd, kNetCmdCapacity);
  // The whole command word is zeroed first, so a shorter command leaves no bytes of the one before
  // it.
  std::memset(bytes_.data(), 0, kNetCmdCapacity + 1);
  bytes_[0] = static_cast<uint8_t>(b.size());
  std::memcpy(bytes_.data() + 1, b.data(), b.size());
}

char TNetMessage::CmdChar(std::size_t index) const {
  std::size_t len = bytes_[0] > kNetCmdCapacity ? kNetCmdCapacity : bytes_[0];
  return index < len ? static_cast<char>(bytes_[1 + index]) : '\0';
}

QSOBytes TNetMessage::RecordBytes() const {
  QSOBytes b;
  std::memcpy(b.data(), Record(), kQSORecordSize);
  return b;
}

TDateTime TNetMessage::QSODate() const { return Get<double>(Record(), qso_layout::QSODate); }
TDateTime TNetMessage::ModTime() const { return Get<double>(Record(), qso_layout::ModTime); }
bool TNetMessage::NumbersSound() const {
  return std::isfinite(QSODate()) && std::isfinite(Get<double>(Record(), qso_layout::Freq)) && std::isfinite(ModTime());
}
void TNetMessage::SetModTime(TDateTime t) { Put(Record(), qso_layout::ModTime, t); }
int32_t TNetMessage::Points() const { return Get<int32_t>(Record(), qso_layout::Points); }
void TNetMessage::SetPoints(int32_t p) { Put(Record(), qso_layout::Points, p); }

void TNetMessage::ClampLengths() {
  if (bytes_[0] > kNetCmdCapacity) bytes_[0] = kNetCmdCapacity;
  ClampRecordLengths(Record());
}

void ClampRecordLengths(uint8_t* rec) {
  for (const QSOTextField& f : kTextFields)
    if (rec[f.offset] > f.capacity) rec[f.offset] = static_cast<uint8_t>(f.capacity);
}

bool SameVersionContent(const TQSOData& a, const TQSOData& b) {
  TQSOData x = a, y = b;
  // The copies are compared with modification time and edit mark zeroed on both sides.
  x.ModTime = y.ModTime = 0;
  x.EditedHere = y.EditedHere = false;
  return x == y;
}

void NetFrameAssembler::Feed(const uint8_t* data, std::size_t n) {
  if (n == 0) return;
  // Drop what has been taken before growing, so the buffer stays near one message.
  if (head_ > 0 && head_ >= buf_.size() / 2) {
    buf_.erase(buf_.begin(), buf_.begin() + static_cast<std::ptrdiff_t>(head_));
    head_ = 0;
  }
  buf_.insert(buf_.end(), data, data + n);
}

std::optional<TNetMessage> NetFrameAssembler::Next() {
  if (buf_.size() - head_ < kNetMessageSize) return std::nullopt;
  TNetMessage m = TNetMessage::FromBytes(buf_.data() + head_);
  head_ += kNetMessageSize;
  // Everything is consumed, so the buffer empties outright, and a stream of whole messages never
  // needs the erase in Feed.
  if (head_ == buf_.size()) {
    buf_.clear();
    head_ = 0;
  }
  return m;
}

void NetFrameAssembler::Reset() {
  buf_.clear();
  head_ = 0;
}

}  // namespace quorva
