#pragma once
// "DX info": for the call being entered, its country, continent, zones,
// sunrise and sunset, and distance and beam heading from the own station on
// the short and the long path.
#include <QWidget>
#include <functional>
#include <optional>
#include <string>

#include "engine/dx_info.h"
#include "engine/ini_file.h"

class QLabel;

namespace quorva {

struct ContestSession;

class TDXinfoWin : public QWidget {
  Q_OBJECT
 public:
  // The country lists and the own station are read from contest at every
  // renewal; position, size and state are kept in ini.
  TDXinfoWin(const ContestSession& contest, IniFile& ini, QWidget* parent = nullptr);
  ~TDXinfoWin() override;

  void Renew(const std::string& Call, bool useWAE);
  void StoreSettings();

  // Tests fix the date of the sun times; none is today.
  std::optional<SunDate> Date;

  // Activation presses the main window's button, closing raises it.
  std::function<void(bool down)> OnButton;
  // Esc: the entry windows take the focus.
  std::function<void()> OnEscape;

  QLabel* CountryLbl;
  QLabel* ContLbl;
  QLabel* ITULbl;
  QLabel* CQLbl;
  QLabel* SunriseLbl;
  QLabel* SunsetLbl;
  QLabel* DistanceLbl;
  QLabel* HeadLbl;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void changeEvent(QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  // Sets a value label's text when it differs.
  void Show(QLabel* label, const std::string& text);

  const ContestSession& contest_;
  IniFile& ini_;
};

}  // namespace quorva
