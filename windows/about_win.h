#pragma once
// "About": the program's name and version and its date.
#include <QDialog>
#include <QLabel>
#include <string_view>

namespace quorva {

inline constexpr std::string_view kProgramDate = "12 Dec 2026";

class TAboutWin : public QDialog {
  Q_OBJECT
 public:
  explicit TAboutWin(QWidget* parent = nullptr);

  QLabel* lblVersion;
  QLabel* lblDate;
};

}  // namespace quorva
