#pragma once
// "Team freqs map": one line per team station with the frequency its rig is
// on, in text order. The lines live in the team's frequency list; the window
// only shows them.
#include <QWidget>
#include <functional>
#include <string>

#include "net/team_freqs.h"

class QListWidget;

namespace quorva {

class TFreqMapWin : public QWidget {
  Q_OBJECT
 public:
  explicit TFreqMapWin(TeamFreqList& freqs, QWidget* parent = nullptr);
  ~TFreqMapWin() override;

  // A received frequency line takes the place of its station's earlier one.
  void UpdateFreq(const std::string& line);
  // Shows the list as it is.
  void ShowFreqs();

  // The window was closed: the main window's item loses its check.
  std::function<void()> OnClosed;

  QListWidget* lbFreqs;

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  TeamFreqList& freqs_;
};

}  // namespace quorva
