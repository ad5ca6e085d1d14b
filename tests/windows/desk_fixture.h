#pragma once
// A working directory prepared as the run command prepares it (the shipped
// data and Debian's country list as "CTY.DAT"), a recorder of the operator's
// messages, and helpers that drive modal dialogs.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <QTimer>
#include <deque>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "contests/contest_selection.h"
#include "engine/start_dir_scope.h"
#include "engine/temp_dir.h"
#include "qt_app.h"
#include "windows/desk_app.h"
#include "windows/main_form.h"
#include "desk/operator_messages.h"

namespace quorva::test {

inline constexpr const char* kDebianCtyDat = "/usr/share/hamradio-files/cty.dat";

class RecordingMessages : public OperatorMessages {
 public:
  void Error(const std::string& text) override { Errors.push_back(text); }
  bool Confirm(const std::string& text) override {
    Questions.push_back(text);
    if (Answers.empty()) return false;
    const bool a = Answers.front();
    Answers.pop_front();
    return a;
  }
  std::optional<std::string> Input(const std::string&, const std::string& prompt) override {
    Questions.push_back(prompt);
    if (Inputs.empty()) return std::nullopt;
    std::optional<std::string> a = Inputs.front();
    Inputs.pop_front();
    return a;
  }
  bool AnyErrorMentions(const std::string& part) const {
    for (const auto& e : Errors)
      if (e.find(part) != std::string::npos) return true;
    return false;
  }

  std::vector<std::string> Errors;
  std::vector<std::string> Questions;
  std::deque<bool> Answers;
  std::deque<std::optional<std::string>> Inputs;  // then Cancel
};

// What to leave out of the prepared directory.
struct Prepare {
  bool ContestList = true;
  bool CountryList = true;
  bool BandPlan = true;
};

class PreparedDir {
 public:
  explicit PreparedDir(Prepare what = {}) : scope_(dir_.Path()) {
    namespace fs = std::filesystem;
    for (const auto& e : fs::directory_iterator(QUORVA_DATA_DIR)) {
      if (!what.ContestList && e.path().filename() == "Contests.dorvik") continue;
      if (!what.BandPlan && e.path().filename() == "bandplan.dorvik") continue;
      fs::copy_file(e.path(), fs::path(dir_.Path()) / e.path().filename());
    }
    if (what.CountryList) fs::copy_file(kDebianCtyDat, dir_.File("CTY.DAT"));
  }
  const std::string& Path() const { return dir_.Path(); }
  std::string File(std::string_view name) const { return dir_.File(name); }
  bool Exists(std::string_view name) const { return std::filesystem::exists(File(name)); }
  std::string Read(std::string_view name) const { return dir_.Read(name); }
  void Write(std::string_view name, std::string_view bytes) const { dir_.Write(name, bytes); }

 private:
  TempDir dir_;
  StartDirScope scope_;
};

inline bool HaveDebianCtyDat() { return std::filesystem::exists(kDebianCtyDat); }

// Index in the prepared directory's contest list of the entry that selects
// the contest of this Name ("Contest" of the contest settings file); -1 when none.
inline int ContestIndexOf(std::string_view name) { return ContestListIndexOf(name); }

// Waits (running the event loop) until cond holds; false after timeoutMs.
inline bool WaitFor(const std::function<bool()>& cond, int timeoutMs = 10000) {
  for (int waited = 0; !cond(); waited += 10) {
    if (waited >= timeoutMs) return false;
    QTest::qWait(10);
  }
  return true;
}

// Runs action once dialog has become the active modal window (call before the
// code that opens it modally).
inline void WhenModal(QWidget* dialog, std::function<void()> action) {
  auto* timer = new QTimer;
  timer->setInterval(5);
  auto tries = std::make_shared<int>(0);
  QObject::connect(timer, &QTimer::timeout, [timer, dialog, action = std::move(action), tries] {
    if (QApplication::activeModalWidget() == dialog) {
      timer->stop();
      timer->deleteLater();
      action();
    } else if (++*tries > 2000) {
      timer->stop();
      timer->deleteLater();
      ADD_FAILURE() << "the dialog " << dialog->objectName().toStdString() << " was never shown";
      dialog->close();
    }
  });
  timer->start();
}

// Shows the main window and waits for its first set-up.
inline void StartDesk(DeskApp& app) {
  app.MainForm().show();
  ASSERT_TRUE(WaitFor([&] { return !app.MainForm().FirstActivation; }));
}

// A test of the whole program; skipped without Debian's country file.
class DeskTest : public ::testing::Test {
 protected:
  void SetUp() override {
    App();
    ASSERT_TRUE(HaveDebianCtyDat()) << "Debian's hamradio-files are not installed (scripts/deps.sh)";
  }
  static void Start(DeskApp& app) { StartDesk(app); }
};

}  // namespace quorva::test
