/*
 * Carries the keyer window messages over loopback UDP as text datagrams. Broadcast encodes a
 * message by its registered name and sends it from a sender socket opened on first use. Listen
 * binds a shared receiver on the same port, and OnDatagrams decodes each incoming datagram and
 * hands it to OnMessage. Both directions go through the window-message registry, so only names
 * registered in this process are sent or understood.
 */
#include "platform/keyer_messages/udp_keyer_messages.h"

#include <QHostAddress>
#include <QNetworkDatagram>
#include <QUdpSocket>

#include "engine/numbers.h"
#include "platform/keyer_messages/window_messages.h"

namespace quorva {

namespace {
const QHostAddress kLoopbackBroadcast(QStringLiteral("127.255.255.255"));
constexpr qint64 kMaxDatagram = 256;
}  // namespace

UdpKeyerMessages::UdpKeyerMessages(int port, QObject* parent) : QObject(parent), port_(port) {}

UdpKeyerMessages::~UdpKeyerMessages() = default;

// A number with no registered name gives an empty text, which Broadcast reports as an unknown
// message; a registered "Dorvik_CW" with 1 and 0 becomes "Dorvik_CW 1 0".
std::string UdpKeyerMessages::Encode(uint16_t msg, uint32_t wParam, int32_t lParam) {
  std::string name = WindowMessageName(msg);
  if (name.empty()) return {};
  return name + " " + IntToStr(wParam) + " " + IntToStr(lParam);
}

bool UdpKeyerMessages::Decode(const std::string& text, uint16_t& msg, uint32_t& wParam, int32_t& lParam) {
  std::size_t a = text.find(' ');
  if (a == std::string::npos) return false;
  std::size_t b = text.find(' ', a + 1);
  if (b == std::string::npos) return false;
  const std::string name = text.substr(0, a);
  // Only names this program registered mean anything to it.
  const uint16_t id = FindWindowMessage(name);
  if (id == 0) return false;
  // wParam is parsed as 64-bit so the whole unsigned range 0 to 4294967295 can be checked before
  // narrowing; a negative or larger value rejects the datagram.
  auto w = StrToInt64Strict(std::string_view(text).substr(a + 1, b - a - 1));
  auto l = StrToIntStrict(std::string_view(text).substr(b + 1));
  if (!w || *w < 0 || *w > 0xFFFFFFFFll || !l) return false;
  msg = id;
  wParam = static_cast<uint32_t>(*w);
  lParam = *l;
  return true;
}

bool UdpKeyerMessages::Listen(std::string* error) {
  // A second call keeps the receiver already bound.
  if (receiver_) return true;
  if (port_ < 1 || port_ > 65535) {
    if (error) *error = "No port is set for the keyer messages.";
    return false;
  }
  auto* s = new QUdpSocket(this);
  // Several programs listen on the one port; each gets every broadcast.
  if (!s->bind(kLoopbackBroadcast, static_cast<quint16>(port_),
               QAbstractSocket::ShareAddress | QAbstractSocket::ReuseAddressHint)) {
    if (error) *error = "Cannot listen for keyer messages on port " + IntToStr(port_) + ": " +
                        s->errorString().toStdString();
    delete s;
    return false;
  }
  receiver_ = s;
  connect(receiver_, &QUdpSocket::readyRead, this, &UdpKeyerMessages::OnDatagrams);
  // The sender is opened here too, so its port is known when datagrams arrive and our own
  // broadcasts can be skipped.
  return OpenSender(error);
}

bool UdpKeyerMessages::OpenSender(std::string* error) {
  if (sender_) return true;
  auto* s = new QUdpSocket(this);
  // A fixed source port lets the receiver know its own broadcasts.
  if (!s->bind(QHostAddress::LocalHost, 0)) {
    if (error) *error = "Cannot send keyer messages: " + s->errorString().toStdString();
    delete s;
    return false;
  }
  sender_ = s;
  return true;
}

bool UdpKeyerMessages::Broadcast(uint16_t msg, uint32_t wParam, int32_t lParam, std::string* error) {
  std::string text = Encode(msg, wParam, lParam);
  if (text.empty()) {
    if (error) *error = "Unknown keyer message " + IntToStr(msg) + ".";
    return false;
  }
  // Opening the sender on first use lets broadcasting work without Listen.
  if (!OpenSender(error)) return false;
  if (sender_->writeDatagram(QByteArray::fromStdString(text), kLoopbackBroadcast, static_cast<quint16>(port_)) < 0) {
    if (error) *error = "Cannot send keyer message: " + sender_->errorString().toStdString();
    return false;
  }
  return true;
}

void UdpKeyerMessages::OnDatagrams() {
  while (receiver_->hasPendingDatagrams()) {
    // Each datagram is read up to kMaxDatagram bytes; one that is invalid, not from loopback, our
    // own or not decodable is skipped and the loop goes on.
    QNetworkDatagram d = receiver_->receiveDatagram(kMaxDatagram);
    if (!d.isValid() || !d.senderAddress().isLoopback()) continue;
    if (sender_ && d.senderPort() == sender_->localPort()) continue;  // our own broadcast
    uint16_t msg;
    uint32_t w;
    int32_t l;
    if (!Decode(d.data().toStdString(), msg, w, l)) continue;
    if (OnMessage) OnMessage(msg, w, l);
  }
}

}  // namespace quorva
