#pragma once
// "Chat": the chat lines of the team, one per line, in the order they came.
// The station's own lines come back from the server like everybody's. The
// window keeps its position and size in the contest settings file.
#include <QWidget>
#include <functional>
#include <string>
#include <vector>

#include "engine/ini_file.h"

class QPlainTextEdit;

namespace quorva {

class TChatWin : public QWidget {
  Q_OBJECT
 public:
  explicit TChatWin(QWidget* parent = nullptr);
  ~TChatWin() override;

  // A received chat line becomes the last line.
  void AddLine(const std::string& text);
  std::vector<std::string> Lines() const;

  // Position and size from the contest settings file; a file that was
  // restored from already is not read again, so the set-up running anew
  // leaves a window where the operator put it.
  void RestoreSettings(const IniFile& ini);
  bool StoreSettings(IniFile& ini) const;

  // The window was closed: the main window's item loses its check.
  std::function<void()> OnClosed;

  QPlainTextEdit* mChat;

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  std::string restoredFrom_;
};

}  // namespace quorva
