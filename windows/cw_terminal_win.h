#pragma once
// "CW terminal": free text typed here goes to the keyer library's transmit
// buffer one character every 10 ms, and the function keys start the keyer's
// stored messages. While it is open the keyer programs are told that text is
// being sent from the keyboard ("Dorvik_CW" 111; 110 when it closes).
#include <QDialog>
#include <QTimer>
#include <functional>
#include <string>

#include "engine/ini_file.h"
#include "platform/cw_buffer/keyer_char_buffer.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace quorva {

// The "Dorvik_CW" codes the terminal sends.
enum CwTerminalSignal : uint32_t {
  kCwTerminalClosed = 110,
  kCwTerminalOpened = 111,
  kCwSpeedDown = 120,
  kCwSpeedUp = 121,
};

class TCWTerminalForm : public QDialog {
  Q_OBJECT
 public:
  // buffer: where the characters go; broadcast sends "Dorvik_CW" with a
  // code. Position, size and state are kept in ini.
  TCWTerminalForm(std::function<KeyerCharBuffer&()> buffer, std::function<void(uint32_t wParam)> broadcast,
                  IniFile& ini, QWidget* parent = nullptr);

  // Shows the terminal modally where it was put or left: directly below the
  // main bar it would lie over the entry window's call field.
  void ShowTerminal();
  // One tick of Timer1: the first character of the line goes out.
  void Timer1Timer();
  bool TimerRunning() const { return timer1_.isActive(); }
  // A line under the text about the CW sender (empty: hidden).
  void ShowStatus(const std::string& text);
  // The height a message of two lines adds to the window: the room a place
  // chosen for the terminal keeps for it below the buttons.
  int StatusRoom() const;

  QLineEdit* eSendText;
  QPushButton* Button1;  // "Cancel"
  QPushButton* Button2;  // "&Clear"
  QLabel* lStatus;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  // The terminal's own keys, seen before the line's; true when used.
  bool HandleKey(QKeyEvent* event);
  void PutText(const std::string& text);
  void SendMessage(int n);

  std::function<KeyerCharBuffer&()> buffer_;
  std::function<void(uint32_t)> broadcast_;
  IniFile& ini_;
  QTimer timer1_;
};

}  // namespace quorva
