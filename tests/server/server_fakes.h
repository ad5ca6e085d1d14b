/*
 * Stands in for a server connection and a view so the relay core can be tested without sockets or
 * a window. FakeConnection::Send decodes each write through a NetFrameAssembler, and Take hands
 * back the whole messages sent. Its public flags let a test make writes fail, count bytes as
 * queued, or see pausing and closing. RecordingView keeps what the core shows in plain vectors and
 * strings.
 */
#pragma once
// Fake station connections and a recording view for the relay core.
#include <functional>
#include <string>
#include <vector>

#include "net/net_message.h"
#include "server/core/server_connection.h"

namespace quorva::test {

class FakeConnection final : public ServerConnection {
 public:
  explicit FakeConnection(std::string address = "10.0.0.1") : address_(std::move(address)) {}

  std::string PeerAddress() const override { return address_; }
  bool Send(const uint8_t* data, std::size_t n) override {
    // A closed or failing connection accepts nothing and reports failure, so nothing is fed or
    // queued.
    if (closed || failWrites) return false;
    frames_.Feed(data, n);
    if (stalled) queued += n;  // a peer that does not read leaves it queued
    return true;
  }
  std::size_t QueuedBytes() const override { return queued; }
  void PauseReading(bool pause) override { paused = pause; }
  void Close(bool discard) override {
    closed = true;
    discarded = discard;
    // onClose runs after both flags are set, so the callback already sees closed and discarded
    // updated.
    if (onClose) onClose();
  }

  // Every message sent to this peer so far, in order (taken out).
  std::vector<TNetMessage> Take() {
    std::vector<TNetMessage> out;
    while (auto m = frames_.Next()) out.push_back(*m);
    return out;
  }

  bool closed = false;
  bool discarded = false;
  bool failWrites = false;
  bool stalled = false;
  bool paused = false;
  std::size_t queued = 0;
  std::function<void()> onClose;

 private:
  std::string address_;
  NetFrameAssembler frames_;
};

class RecordingView final : public ServerView {
 public:
  void AddProtocolLine(const std::string& line) override { lines.push_back(line); }
  void StationAdded(const std::string& name) override { listBox.push_back(name); }
  void StationsListed(const std::vector<std::string>& names) override { listBox = names; }
  void ShowQSO(const TQSOData& q, std::size_t index, bool appended) override {
    // A row that is not appended replaces the one at index; at throws if index is past the rows
    // shown.
    if (appended) rows.push_back(q);
    else rows.at(index) = q;
  }
  void ShowSerialCounter(const std::string& text) override { lNum = text; }

  std::vector<std::string> lines;
  std::vector<std::string> listBox;
  std::vector<TQSOData> rows;
  std::string lNum = "0";
};

}  // namespace quorva::test
