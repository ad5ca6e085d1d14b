#pragma once
// Modal messages that engine rules put up, behind an interface: the windows
// install a box that shows them, tests one that records them. Until a box is
// installed the messages go nowhere.
#include <string>

namespace quorva {

class MessageBox {
 public:
  virtual ~MessageBox() = default;
  // A modal error box with an OK button; returns when the user has closed it.
  virtual void ShowError(const std::string& text) = 0;
};

// The box the program shows its messages in.
MessageBox& Messages();
void SetMessageBox(MessageBox* box);  // nullptr restores the silent box

}  // namespace quorva
