#include "platform/keyer/keyer_file_writer.h"

#include <algorithm>
#include <vector>

namespace quorva {

KeyerFileWriter::KeyerFileWriter(const std::string& dir)
    : file_(std::make_unique<KeyerExchangeFile>(dir)),
      fileName_(file_->FileName()),
      thread_([this] { Run(); }) {}

std::string KeyerFileWriter::FileName() const {
  std::lock_guard lock(mutex_);
  return fileName_;
}

void KeyerFileWriter::SetDir(const std::string& dir) {
  auto file = std::make_unique<KeyerExchangeFile>(dir);
  {
    std::lock_guard lock(mutex_);
    if (file->FileName() == fileName_) return;
    fileName_ = file->FileName();
    Job job;
    job.newFile = std::move(file);
    jobs_.push_back(std::move(job));
  }
  wake_.notify_one();
}

KeyerFileWriter::~KeyerFileWriter() {
  Flush();
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
}

void KeyerFileWriter::WriteKeyerIni(const KeyerIniContext& ctx, std::string_view Call, std::string_view RprtSent,
                                    std::string_view NumberSent, std::string_view RprtRcvd,
                                    std::string_view NumberRcvd, std::string_view RestCall, uint8_t Event) {
  {
    std::lock_guard lock(mutex_);
    // Only writes to the same file are dropped: none before a change of directory.
    for (auto it = jobs_.end(); it != jobs_.begin();) {
      --it;
      if (it->newFile) break;
      if (it->event == Event && it->ctx.ContestName == ctx.ContestName) it = jobs_.erase(it);
    }
    jobs_.push_back(Job{ctx, std::string(Call), std::string(RprtSent), std::string(NumberSent),
                        std::string(RprtRcvd), std::string(NumberRcvd), std::string(RestCall), Event, nullptr});
    // A key queues several writes at once: the thread is woken by the first
    // only, the rest it finds queued (a wake is a system call each).
    if (held_ > 0 || !WakeLocked()) return;
  }
  wake_.notify_one();
}

bool KeyerFileWriter::WakeLocked() {
  if (!sleeping_ || jobs_.empty()) return false;
  sleeping_ = false;
  return true;
}

void KeyerFileWriter::Hold() {
  std::lock_guard lock(mutex_);
  ++held_;
}

void KeyerFileWriter::Release() {
  {
    std::lock_guard lock(mutex_);
    if (--held_ > 0 || !WakeLocked()) return;
  }
  wake_.notify_one();
}

void KeyerFileWriter::Flush() {
  std::unique_lock lock(mutex_);
  // Writes held back by an action still open are written now.
  ++readers_;
  if (WakeLocked()) wake_.notify_one();
  idle_.wait(lock, [this] { return jobs_.empty() && !writing_; });
  --readers_;
}

std::optional<std::string> KeyerFileWriter::Value(std::string_view key) {
  std::unique_lock lock(mutex_);
  ++readers_;
  if (WakeLocked()) wake_.notify_one();
  idle_.wait(lock, [this] { return jobs_.empty() && !writing_; });
  --readers_;
  // The writer thread touches the file only for a job, and none is left.
  return file_->Value(key);
}

void KeyerFileWriter::Run() {
  std::unique_lock lock(mutex_);
  std::vector<Job> batch;
  while (true) {
    // A thread still awake from the last write leaves an open action's writes
    // alone too; woken while they are held, it sleeps again and is woken anew
    // at the action's end.
    while (!((!jobs_.empty() && (held_ == 0 || readers_ > 0)) || stopping_)) {
      sleeping_ = true;
      wake_.wait(lock);
    }
    sleeping_ = false;
    if (jobs_.empty()) return;  // asked to stop with nothing left
    // Everything queued for the current file goes out in one rewrite; a
    // change of directory ends the batch.
    batch.clear();
    if (jobs_.front().newFile) {
      batch.push_back(std::move(jobs_.front()));
      jobs_.pop_front();
    } else {
      while (!jobs_.empty() && !jobs_.front().newFile) {
        batch.push_back(std::move(jobs_.front()));
        jobs_.pop_front();
      }
    }
    writing_ = true;
    lock.unlock();
    if (batch.front().newFile) {
      file_ = std::move(batch.front().newFile);
    } else {
      KeyerExchangeFile::Batch rewrite(*file_);
      for (const Job& job : batch)
        file_->WriteKeyerIni(job.ctx, job.call, job.rprtSent, job.numberSent, job.rprtRcvd, job.numberRcvd,
                             job.restCall, job.event);
    }
    lock.lock();
    writing_ = false;
    if (jobs_.empty()) idle_.notify_all();
  }
}

}  // namespace quorva
