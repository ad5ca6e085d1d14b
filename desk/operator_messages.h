#pragma once
// What the program tells or asks the operator goes through this interface, so
// that tests can answer and record instead of facing a modal box.
#include <optional>
#include <string>

class QWidget;

namespace quorva {

class OperatorMessages {
 public:
  virtual ~OperatorMessages() = default;
  // An error the operator has to know about (a missing reference file, a
  // contest that could not be selected). The text is shown as given.
  virtual void Error(const std::string& text) = 0;
  // A Yes/No question; true for Yes.
  virtual bool Confirm(const std::string& text) = 0;
  // A line of text the operator types (caption, prompt); nothing on Cancel
  // or where no one can be asked.
  virtual std::optional<std::string> Input(const std::string& /*caption*/, const std::string& /*prompt*/) {
    return std::nullopt;
  }
  // The same through an input mask of the edit (Qt's notation); where no
  // edit can take a mask, a plain line.
  virtual std::optional<std::string> MaskedInput(const std::string& caption, const std::string& prompt,
                                                 const std::string& /*inputMask*/) {
    return Input(caption, prompt);
  }
};

// Modal message boxes over the given window (none: centred on the screen).
class DialogMessages : public OperatorMessages {
 public:
  explicit DialogMessages(QWidget* parent = nullptr) : parent_(parent) {}
  void SetParent(QWidget* parent) { parent_ = parent; }
  void Error(const std::string& text) override;
  bool Confirm(const std::string& text) override;
  std::optional<std::string> Input(const std::string& caption, const std::string& prompt) override;
  std::optional<std::string> MaskedInput(const std::string& caption, const std::string& prompt,
                                         const std::string& inputMask) override;

 private:
  QWidget* parent_;
};

}  // namespace quorva
