#include "windows/main_form.h"

namespace quorva {

TMainForm::TMainForm(QWidget* parent) : QMainWindow(parent) {
  setObjectName("MainForm");
  // The application title keeps its trailing blank; keyer programs look for it.
  setWindowTitle(QStringLiteral("Quorva "));
  resize(800, 500);
}

}  // namespace quorva
