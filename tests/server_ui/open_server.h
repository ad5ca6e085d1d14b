#pragma once
// quorvahub's window on free ports of loopback, started as the operator
// starts it; a start-up error fails the test.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <memory>
#include <string>

#include "qt_app.h"
#include "server/ui/server_main_form.h"

namespace quorva::test {

inline std::unique_ptr<TServerMainForm> OpenServer(const std::string& dir, ServerFormOptions o = {}) {
  App();
  o.workDir = dir;
  o.sinhroPort = 0;
  o.showError = [](const QString& e) { ADD_FAILURE() << e.toStdString(); };
  auto form = std::make_unique<TServerMainForm>(o);
  form->Edit1->setText("0");
  QTest::mouseClick(form->Button1, Qt::LeftButton);
  return form;
}

}  // namespace quorva::test
