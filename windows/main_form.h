#pragma once
#include <QMainWindow>

namespace quorva {

// The logging program's main window.
class TMainForm : public QMainWindow {
  Q_OBJECT
 public:
  explicit TMainForm(QWidget* parent = nullptr);
};

}  // namespace quorva
