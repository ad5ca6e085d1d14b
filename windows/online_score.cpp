/*
 * Sends the running score as one HTTP GET whose query carries the score document, and reports how
 * the send ended. Start gathers the session's totals, builds the XML, turns the options' address
 * into the request URL and fires the request. Finished runs when the reply ends, whether the
 * server answered, the network failed or the deadline timer aborted it. reply_ is the shared
 * state: while it is set, Busy holds and a new report is refused. Fail shows the error and passes
 * it to OnFinished.
 */
#include "windows/online_score.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <cmath>

#include "engine/codepage.h"
#include "engine/translate.h"
#include "desk/desk_session.h"
#include "desk/operator_messages.h"
#include "reports/cabrillo.h"

namespace quorva {

ScoreReportInput GatherScoreReport(const DeskSession& session, TDateTime nowUtc) {
  ScoreReportInput in;
  const ContestSession& contest = session.Contest;
  // The contest as its Cabrillo log names it.
  if (contest.CurrentContest) in.CabrilloName = CabrilloContestName(*contest.CurrentContest);
  in.Station = contest.StationCFG;
  const ContestStatModel& stat = contest.Scoring.Stat;
  in.TotalQSOs = stat.QSOStatTotal;
  // The band counts come from the log's contacts themselves, not from the statistics model.
  in.BandQSOs = CountScoreReportBands(session.LogQSOs);
  // The labels show "0" until the totals have first been written.
  in.Mults = stat.lblMults.empty() ? "0" : stat.lblMults;
  in.Score = stat.lblScore.empty() ? "0" : stat.lblScore;
  // The kinds the contest counts, each under its own type.
  TakeScoreReportMults(in, contest.Scoring);
  in.NowUtc = nowUtc;
  return in;
}

OnlineScoreReport::OnlineScoreReport(DeskSession& session, OperatorMessages& messages, QObject* parent)
    : QObject(parent), session_(session), messages_(messages), manager_(new QNetworkAccessManager(this)) {
  deadline_.setSingleShot(true);
  // A tick with no reply does nothing. The flag is set before abort so that Finished, reached
  // through the aborted reply, can tell a timeout from any other network error.
  connect(&deadline_, &QTimer::timeout, this, [this] {
    if (!reply_) return;
    timedOut_ = true;
    reply_->abort();
  });
}

OnlineScoreReport::~OnlineScoreReport() {
  // A report still under way ends with the program, unheard of.
  if (reply_) {
    // Disconnecting first keeps the abort's finished signal from reaching Finished on an object
    // being destroyed, so no message and no OnFinished call follow.
    reply_->disconnect(this);
    reply_->abort();
  }
}

std::optional<QUrl> OnlineScoreReport::RequestUrl(const std::string& scoreReportUrl, const std::string& document,
                                                  std::string& error) {
  const QString base = QString::fromStdString(scoreReportUrl).trimmed();
  if (base.isEmpty()) {
    error = Translate("No score report address is set in the options.");
    return std::nullopt;
  }
  // Tolerant parsing accepts a sloppily typed address. The checks then refuse one with no host or
  // with a scheme other than http or https; an address typed without a scheme has an empty scheme
  // and is refused.
  const QUrl page(base, QUrl::TolerantMode);
  const QString scheme = page.scheme().toLower();
  if (!page.isValid() || page.host().isEmpty() || (scheme != "http" && scheme != "https")) {
    error = Translate("The score report address is not an http or https address.");
    return std::nullopt;
  }
  // The document goes out as Windows-1251 bytes. toPercentEncoding escapes every byte except
  // letters, digits and "-._~", so "&" becomes %26 and "=" becomes %3D, and the document stays a
  // single query value.
  const std::string bytes = Utf8ToCp1251(document);
  const QByteArray encoded =
      page.toEncoded() + "?xml=" + QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size())).toPercentEncoding();
  // The bytes are already encoded, so they are parsed strictly rather than encoded again; a result
  // that does not parse is refused like a bad address.
  QUrl url = QUrl::fromEncoded(encoded, QUrl::StrictMode);
  if (!url.isValid()) {
    error = Translate("The score report address is not an http or https address.");
    return std::nullopt;
  }
  return url;
}

QString OnlineScoreReport::DisplayAddress(const QUrl& url) {
  return url.toDisplayString(QUrl::RemoveUserInfo | QUrl::RemoveQuery | QUrl::RemoveFragment);
}

void OnlineScoreReport::mntmOnlinescore1Click() { Start(false); }

void OnlineScoreReport::HourlyReport() {
  // NowUtc counts days, so multiplying by 24 and flooring gives a whole-hour number: 10.75 days
  // gives hour 258. lastHour_ starts at -1, so the first call always reports.
  const long long hour = static_cast<long long>(std::floor(UtcClock().NowUtc() * 24));
  // A minute timer may tick twice in the first minute of an hour.
  if (hour == lastHour_) return;
  lastHour_ = hour;
  Start(true);
}

void OnlineScoreReport::Start(bool automatic) {
  if (Busy()) {
    if (!automatic) messages_.Error(Translate("The last score report is still being sent."));
    return;
  }
  // Set before anything can fail, because Fail decides from it whether to show the error.
  automatic_ = automatic;
  const std::string document = BuildScoreReportXml(GatherScoreReport(session_, UtcClock().NowUtc()));
  std::string error;
  const std::optional<QUrl> url = RequestUrl(session_.Options.Properties.ScoreReportURL, document, error);
  if (!url) {
    Fail(error);
    return;
  }
  url_ = *url;
  QNetworkRequest request(url_);
  request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/x-www-form-urlencoded"));
  request.setHeader(QNetworkRequest::UserAgentHeader, QStringLiteral("Quorva"));
  request.setRawHeader("Connection", "keep-alive");
  // Redirects are followed, but not from https down to http.
  request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
  timedOut_ = false;
  reply_ = manager_->get(request);
  // The answer is of no interest; it is read only so that it does not pile up.
  connect(reply_, &QNetworkReply::readyRead, this, [this] {
    if (reply_) reply_->skip(reply_->bytesAvailable());
  });
  connect(reply_, &QNetworkReply::finished, this, &OnlineScoreReport::Finished);
  // Started after the reply exists and is connected, so the deadline covers the whole exchange.
  deadline_.start(TimeoutMs);
}

void OnlineScoreReport::Finished() {
  QNetworkReply* reply = reply_;
  if (!reply) return;
  deadline_.stop();
  // Clearing reply_ before anything else makes Busy false before OnFinished runs. deleteLater
  // keeps the reply readable for the attributes below.
  reply_ = nullptr;
  reply->deleteLater();

  std::string error;
  const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
  // The timeout is tested first because an aborted reply also carries a network error. An HTTP
  // status outside 200–299 comes next, giving for example "the server answered 404 Not Found". The
  // status is invalid when no HTTP answer came.
  if (timedOut_) {
    // Rounded up to whole seconds: 20000 ms gives 20 s, and 1500 ms would give 2 s.
    error = Translate("the server did not answer within") + " " + std::to_string((TimeoutMs + 999) / 1000) + " s";
  } else if (status.isValid() && (status.toInt() < 200 || status.toInt() > 299)) {
    const QString reason = reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString();
    error = Translate("the server answered") + " " + std::to_string(status.toInt()) +
            (reason.isEmpty() ? std::string() : " " + reason.toStdString());
  } else if (reply->error() != QNetworkReply::NoError) {
    // Qt's texts may quote the address, with the password and the document.
    QString text = reply->errorString();
    text.replace(url_.toString(), DisplayAddress(url_));
    text.replace(QString::fromLatin1(url_.toEncoded()), DisplayAddress(url_));
    if (!url_.password().isEmpty()) text.replace(url_.password(), QStringLiteral("***"));
    error = text.toStdString();
  }
  if (!error.empty()) {
    Fail(Translate("The on-line score report could not be sent to") + " " + DisplayAddress(url_).toStdString() +
         ": " + error);
    return;
  }
  // A report that goes through lets the next hourly failure be shown again.
  failureShown_ = false;
  if (OnFinished) OnFinished({});
}

void OnlineScoreReport::Fail(const std::string& error) {
  // The hourly report tells its failure once; the next one that goes through
  // makes it tell again.
  if (!automatic_ || !failureShown_) messages_.Error(error);
  if (automatic_) failureShown_ = true;
  // OnFinished hears every failure, even one whose message was held back.
  if (OnFinished) OnFinished(error);
}

}  // namespace quorva
