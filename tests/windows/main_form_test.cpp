#include <gtest/gtest.h>

#include <QTest>

#include "qt_app.h"
#include "windows/main_form.h"

using namespace quorva;

TEST(MainForm, OpensWithTitleAndClosesCleanly) {
  test::App();
  auto* form = new TMainForm;
  form->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(form));
  EXPECT_EQ(form->windowTitle(), QStringLiteral("Quorva "));
  EXPECT_TRUE(form->close());
  delete form;
}
