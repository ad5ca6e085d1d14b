#pragma once
// Keyer window messages as datagrams on loopback: the text
// "<message name> <wParam> <lParam>" sent to 127.255.255.255 on one UDP port,
// so every program that listens on that port gets it, as every window got a
// broadcast. Only datagrams from this computer can reach the port.
#include <QObject>

#include "platform/keyer_messages/keyer_messages.h"

class QUdpSocket;

namespace quorva {

class UdpKeyerMessages final : public QObject, public KeyerMessages {
  Q_OBJECT
 public:
  explicit UdpKeyerMessages(int port, QObject* parent = nullptr);
  ~UdpKeyerMessages() override;

  // Starts listening; false with the reason when the port cannot be used.
  // Broadcasting works without it.
  bool Listen(std::string* error);
  bool Broadcast(uint16_t msg, uint32_t wParam, int32_t lParam, std::string* error) override;
  int Port() const { return port_; }

  // The datagram text of a message; empty for a number with no name.
  static std::string Encode(uint16_t msg, uint32_t wParam, int32_t lParam);
  // False for anything but a registered name and two numbers that fit.
  static bool Decode(const std::string& text, uint16_t& msg, uint32_t& wParam, int32_t& lParam);

 private:
  bool OpenSender(std::string* error);
  void OnDatagrams();

  int port_;
  QUdpSocket* receiver_ = nullptr;
  QUdpSocket* sender_ = nullptr;
};

}  // namespace quorva
