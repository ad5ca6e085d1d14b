#pragma once
// "Online score": the running score goes to the score board of the options as
// one HTTP GET, on the event loop, so the windows never wait for the server.
// A report that fails is told to the operator: the command every time, the
// hourly report once until a report goes through again.
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QUrl>
#include <functional>
#include <optional>
#include <string>

#include "reports/score_report.h"

class QNetworkAccessManager;
class QNetworkReply;

namespace quorva {

struct DeskSession;
class OperatorMessages;

// The report's inputs as the program holds them now: the totals the
// statistics window shows, the station's class and the log's band counts.
ScoreReportInput GatherScoreReport(const DeskSession& session, TDateTime nowUtc);

class OnlineScoreReport : public QObject {
  Q_OBJECT
 public:
  OnlineScoreReport(DeskSession& session, OperatorMessages& messages, QObject* parent = nullptr);
  ~OnlineScoreReport() override;

  // The operator's command.
  void mntmOnlinescore1Click();
  // The statistics window's tick in the first minute of an hour: one report an hour.
  void HourlyReport();

  // The address the document goes to: the posting page, "?xml=" and the
  // document, its Windows-1251 bytes percent-encoded so that the board gets
  // it byte for byte. Nothing, with the reason, for an unusable address.
  static std::optional<QUrl> RequestUrl(const std::string& scoreReportUrl, const std::string& document,
                                        std::string& error);
  // The address as messages may show it: no user name, password or query.
  static QString DisplayAddress(const QUrl& url);

  bool Busy() const { return !reply_.isNull(); }
  // The whole exchange with the server must end within this time.
  int TimeoutMs = 20000;
  // A report has ended; the error is empty when the server took it.
  std::function<void(const std::string& error)> OnFinished;

 private:
  void Start(bool automatic);
  void Finished();
  void Fail(const std::string& error);

  DeskSession& session_;
  OperatorMessages& messages_;
  QNetworkAccessManager* manager_;
  QPointer<QNetworkReply> reply_;
  QTimer deadline_;
  QUrl url_;
  bool automatic_ = false;
  bool timedOut_ = false;
  bool failureShown_ = false;  // the hourly report has told its failure already
  long long lastHour_ = -1;    // the hour of the last hourly report
};

}  // namespace quorva
