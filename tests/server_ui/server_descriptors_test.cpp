// quorvahub in a process of its own under a hard limit of 64 descriptors,
// with far more connections than that: it waits without spinning, hands out
// serials and keeps them on disk, stays up, and serves again once
// connections end. The server is this test program started again in hub
// mode, its limit set in the child before it starts.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QSocketNotifier>
#include <QTest>
#include <cstdio>
#include <memory>
#include <string>

#include "engine/file_util.h"
#include "engine/temp_dir.h"
#include "qt_app.h"
#include "raw_station.h"
#include "server/core/descriptor_limit.h"
#include "server/ui/server_main_form.h"
#include "station_client.h"

using namespace quorva;
using quorva::test::RawStation;
using quorva::test::StationClient;

namespace {

constexpr const char* kHubDir = "QUORVA_TEST_HUB_DIR";
constexpr int kHardLimit = 64;

// The hub as its program runs it: the limit raised to the hard one, the
// window on its ports; "ports <main> <sync>" on standard output, and the end
// when standard input closes.
int RunHub(const std::string& dir) {
  RaiseDescriptorLimit();
  test::App();
  ServerFormOptions o;
  o.workDir = dir;
  o.sinhroPort = 0;
  o.limits.loginMs = 120000;  // the idle connections stay while measured
  o.showError = [](const QString& text) { std::fprintf(stderr, "%s\n", qPrintable(text)); };
  TServerMainForm form(o);
  form.Edit1->setText(QStringLiteral("0"));
  form.Button1Click();
  if (!form.Running()) return 1;
  form.show();
  std::printf("ports %u %u\n", form.MainPort(), form.SinhroPort());
  std::fflush(stdout);
  QEventLoop loop;
  QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
  QObject::connect(&input, &QSocketNotifier::activated, [&] {
    char buf[256];
    if (::read(STDIN_FILENO, buf, sizeof buf) <= 0) loop.quit();
  });
  loop.exec();
  form.close();
  return 0;
}

class Hub {
 public:
  explicit Hub(const std::string& dir) {
    char self[4096] = {};
    if (::readlink("/proc/self/exe", self, sizeof self - 1) <= 0) return;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(kHubDir, QString::fromStdString(dir));
    env.insert("QT_QPA_PLATFORM", "offscreen");
    proc_.setProcessEnvironment(env);
    proc_.setChildProcessModifier([] {
      rlimit low{kHardLimit, kHardLimit};
      ::setrlimit(RLIMIT_NOFILE, &low);
    });
    proc_.start(QString::fromLocal8Bit(self), {"--gtest_filter=ServerDescriptors.*"});
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < 20000 && proc_.state() != QProcess::NotRunning) {
      if (!proc_.canReadLine()) proc_.waitForReadyRead(200);
      while (proc_.canReadLine()) {
        const QByteArray line = proc_.readLine().trimmed();
        if (line.startsWith("ports ")) {
          const QList<QByteArray> w = line.split(' ');
          main_ = static_cast<quint16>(w.value(1).toUInt());
          sync_ = static_cast<quint16>(w.value(2).toUInt());
          return;
        }
      }
    }
  }
  ~Hub() { Stop(); }
  bool Up() const { return main_ != 0 && proc_.state() == QProcess::Running; }
  quint16 MainPort() const { return main_; }
  qint64 Pid() const { return proc_.processId(); }
  // Processor seconds the hub has used so far.
  double CpuSeconds() const {
    QFile f(QStringLiteral("/proc/%1/stat").arg(Pid()));
    if (!f.open(QIODevice::ReadOnly)) return -1;
    const QByteArray stat = f.readAll();
    const QList<QByteArray> w = stat.mid(stat.lastIndexOf(')') + 2).split(' ');
    return (w.value(11).toDouble() + w.value(12).toDouble()) / static_cast<double>(::sysconf(_SC_CLK_TCK));
  }
  void Stop() {
    if (proc_.state() == QProcess::NotRunning) return;
    proc_.closeWriteChannel();
    if (!proc_.waitForFinished(10000)) proc_.kill();
    proc_.waitForFinished(5000);
  }
  int ExitCode() const { return proc_.exitCode(); }

 private:
  QProcess proc_;
  quint16 main_ = 0, sync_ = 0;
};

// The serial handed out to the station that takes one with K.
std::string TakeSerial(StationClient& s) {
  const std::size_t before = s.received.size();
  s.Send(TNetMessage::Text("K", "0"));
  if (!s.WaitReceived(before + 1, 5000)) return "";
  return s.received.back().SentExch();
}

}  // namespace

TEST(ServerDescriptors, UnderALowHardLimitTheHubIdlesKeepsItsSerialsAndServesAgain) {
  if (const QByteArray dir = qgetenv(kHubDir); !dir.isEmpty()) {
    std::exit(RunHub(dir.toStdString()));
  }
  test::App();
  test::TempDir dir;
  auto hub = std::make_unique<Hub>(dir.Path());
  ASSERT_TRUE(hub->Up());
  StationClient a(hub->MainPort());
  ASSERT_TRUE(a.Join("ContestPC1,1"));
  EXPECT_EQ(TakeSerial(a), "001");

  // Far more connections than descriptors: they stay, idle.
  std::vector<std::unique_ptr<RawStation>> idle;
  for (int i = 0; i < 98; ++i) {
    idle.push_back(std::make_unique<RawStation>());
    ASSERT_TRUE(idle.back()->Connect(hub->MainPort()));
  }
  QTest::qWait(1500);
  const double before = hub->CpuSeconds();
  QTest::qWait(3000);
  const double used = hub->CpuSeconds() - before;
  std::printf("98 connections under a limit of %d descriptors: %.3f s of processor in 3 s\n", kHardLimit, used);
  EXPECT_LT(used, 0.3);

  // The admitted station is served, and what it is handed out is on disk.
  EXPECT_EQ(TakeSerial(a), "002");
  std::string stored;
  ASSERT_TRUE(ReadWholeFile(dir.File("dorviksrv.serial"), stored));
  EXPECT_EQ(stored, "3\r\n");
  QTest::qWait(3000);
  ASSERT_TRUE(hub->Up());

  // Connections end: the next station gets in at once.
  idle.clear();
  QElapsedTimer t;
  t.start();
  StationClient b(hub->MainPort());
  ASSERT_TRUE(b.Join("ContestPC2,2"));
  std::printf("a new station was admitted %lld ms after the connections ended\n", static_cast<long long>(t.elapsed()));
  EXPECT_LT(t.elapsed(), 3000);
  hub->Stop();
  EXPECT_EQ(hub->ExitCode(), 0);

  // A restart does not hand out a serial again.
  hub = std::make_unique<Hub>(dir.Path());
  ASSERT_TRUE(hub->Up());
  StationClient c(hub->MainPort());
  ASSERT_TRUE(c.Join("ContestPC1,1"));
  EXPECT_EQ(TakeSerial(c), "003");
}
