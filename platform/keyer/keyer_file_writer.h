#pragma once
// The keyer exchange file written off the GUI thread. Each field change of an
// entry window rewrites the file several times over, which costs milliseconds
// on a real disk; the window only queues the write and goes on. Writes reach
// the file in the order they were queued, all those queued when the thread
// comes to them in one rewrite. A write still waiting when a later one of the
// same event (and contest) arrives is dropped: the later one writes the same
// keys, so the file ends as it would have ended.
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "platform/keyer/keyer_exchange_file.h"

namespace quorva {

class KeyerFileWriter {
 public:
  // The file lies in dir (see KeyerExchangeFile).
  explicit KeyerFileWriter(const std::string& dir);
  // Writes what is still queued, then stops the thread.
  ~KeyerFileWriter();
  KeyerFileWriter(const KeyerFileWriter&) = delete;
  KeyerFileWriter& operator=(const KeyerFileWriter&) = delete;

  std::string FileName() const;
  // The options moved the keyer files: writes queued from now on go to dir.
  void SetDir(const std::string& dir);

  // Queues the write; the arguments are those of KeyerExchangeFile::WriteKeyerIni.
  void WriteKeyerIni(const KeyerIniContext& ctx, std::string_view Call, std::string_view RprtSent,
                     std::string_view NumberSent, std::string_view RprtRcvd, std::string_view NumberRcvd,
                     std::string_view RestCall, uint8_t Event);
  // Between Hold and Release (nested as often as needed) writes are queued
  // and wait for the action's end: its writes then reach the file in one
  // rewrite, so a keyer program never reads a contact half updated, and they
  // wake the thread once instead of contending with the action for the queue.
  void Hold();
  void Release();
  // Returns once every write queued so far is in the file.
  void Flush();
  // A key of the file once every write queued so far is in it (the CW
  // messages fill their names from it as they are keyed).
  std::optional<std::string> Value(std::string_view key);

 private:
  struct Job {
    KeyerIniContext ctx;
    std::string call, rprtSent, numberSent, rprtRcvd, numberRcvd, restCall;
    uint8_t event = 0;
    std::unique_ptr<KeyerExchangeFile> newFile;  // set: a change of directory, no write
  };
  void Run();
  // Wakes the thread when it sleeps with writes queued; under the lock, true
  // when the caller must notify.
  bool WakeLocked();

  std::unique_ptr<KeyerExchangeFile> file_;  // touched by the writer thread only
  std::string fileName_;
  mutable std::mutex mutex_;
  // A plain condition variable: a notify wakes the thread with one system
  // call, where one with a lock of its own has the woken thread contend for it.
  std::condition_variable wake_;
  std::condition_variable idle_;
  std::deque<Job> jobs_;
  bool writing_ = false;
  bool sleeping_ = false;  // the thread waits for a job (false once a wake is on its way)
  int held_ = 0;
  int readers_ = 0;  // Flush or Value waits: held writes are written now
  bool stopping_ = false;  // the thread ends once the queue is empty
  std::jthread thread_;  // last: started after everything it uses
};

// Holds the writer (when there is one) for its lifetime: the writes of one
// action reach the file together.
class KeyerFileHold {
 public:
  explicit KeyerFileHold(KeyerFileWriter* writer) : writer_(writer) {
    if (writer_) writer_->Hold();
  }
  ~KeyerFileHold() {
    if (writer_) writer_->Release();
  }
  KeyerFileHold(const KeyerFileHold&) = delete;
  KeyerFileHold& operator=(const KeyerFileHold&) = delete;

 private:
  KeyerFileWriter* writer_;
};

}  // namespace quorva
