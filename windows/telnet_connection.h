#pragma once
// One telnet connection to a DX-cluster node on the user-interface thread.
// The socket never blocks the window: connecting and closing run against
// timers, and what arrives is handed on as text as soon as it is read.
#include <QObject>
#include <QTcpSocket>
#include <QTimer>
#include <functional>
#include <string>

#include "net/telnet_stream.h"

namespace quorva {

class TelnetConnection : public QObject {
  Q_OBJECT
 public:
  explicit TelnetConnection(QObject* parent = nullptr);
  ~TelnetConnection() override;

  std::string Host;
  quint16 Port = 23;
  // A node that does not answer within this time is given up, in ms.
  int ConnectTimeoutMs = 20000;
  // A node that does not close within this time after a disconnect is cut off.
  int CloseTimeoutMs = 3000;

  // Starts connecting; the result comes through OnConnected or OnFailed.
  // Nothing happens while a connection is up or being made.
  void Connect();
  // Closes the connection; OnDisconnected follows when it was up.
  void Disconnect();
  bool Connected() const { return socket_.state() == QAbstractSocket::ConnectedState; }
  // Sends one command line; false when not connected.
  bool SendLine(const std::string& text);

  // Text received from the node (UTF-8), in the pieces it arrived in.
  std::function<void(const std::string&)> OnText;
  std::function<void()> OnConnected;
  // The connection that was up has ended, by either side.
  std::function<void()> OnDisconnected;
  // Connecting failed; the reason.
  std::function<void(const std::string&)> OnFailed;

 private:
  void Read();
  void Failed(const QString& why);

  QTcpSocket socket_;
  QTimer connectTimer_;
  QTimer closeTimer_;
  TelnetProtocol protocol_;
};

}  // namespace quorva
