/*
 * Runs the Cabrillo dialog. The constructor builds the controls and restores the texts saved last
 * time. ShowCabrilloDialog overwrites the call and the categories with the station's values, runs
 * the dialog modally and, once it is accepted, passes the generated lines to the report preview.
 * Generate checks the log, asks for any operators block the contest needs, builds the log through
 * BuildCabrillo, saves the answers and accepts; any failure leaves the dialog open. Each time the
 * dialog is shown, the band and overlay choices are rebuilt for the selected contest.
 */
#include "windows/cabrillo_win.h"

#include <QComboBox>
#include <QFont>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "engine/band_mode.h"
#include "engine/file_util.h"
#include "reports/operator_info.h"
#include "windows/report_widgets.h"
#include "desk/operator_messages.h"
#include "windows/qt_convert.h"
#include "windows/report_preview_win.h"

namespace quorva {

namespace {

// All keys of this dialog are kept in this one section of the settings file.
constexpr std::string_view kSection = "CabrilloWin";

// NoInsert stops typed text from being added to the choices, and the cleared edit text means no
// choice appears selected at first.
QComboBox* MakeCombo(QWidget* parent, const char* name, const std::vector<std::string>& items) {
  auto* c = new QComboBox(parent);
  c->setObjectName(QString::fromLatin1(name));
  c->setEditable(true);  // the texts can also be typed
  c->setInsertPolicy(QComboBox::NoInsert);
  for (const std::string& item : items) c->addItem(ToQ(item));
  c->setEditText(QString());
  return c;
}

// New item choices for a combo; the text shown stays what it was.
void ReplaceItems(QComboBox* c, const std::vector<std::string>& items) {
  // clear() also empties an editable combo's text, so the text is saved first and put back
  // afterwards.
  const QString text = c->currentText();
  c->clear();
  for (const std::string& item : items) c->addItem(ToQ(item));
  c->setEditText(text);
}

// A memo is stored as a count under key+"Count" plus one key per line, key+"0", key+"1" and so on;
// a missing count reads as 0 and gives an empty memo.
void ReadMemo(const IniFile& ini, const char* key, QPlainTextEdit* m) {
  const std::string k(key);
  const int32_t count = ini.ReadInteger(kSection, k + "Count", 0);
  std::vector<std::string> lines;
  for (int32_t i = 0; i < count; ++i) lines.push_back(ini.ReadString(kSection, k + std::to_string(i)));
  SetMemoLines(m, lines);
}

void WriteMemo(IniFile& ini, const char* key, const QPlainTextEdit* m) {
  const std::string k(key);
  // The old count is read before anything is written, so leftover line keys can be deleted: with 5
  // lines stored and 3 now, keys 0 to 2 are written, keys 3 and 4 are deleted, and the count
  // becomes 3.
  const int32_t old = ini.ReadInteger(kSection, k + "Count", 0);
  const std::vector<std::string> lines = MemoLines(m);
  for (std::size_t i = 0; i < lines.size(); ++i) ini.WriteString(kSection, k + std::to_string(i), lines[i]);
  for (int32_t i = static_cast<int32_t>(lines.size()); i < old; ++i) ini.DeleteKey(kSection, k + std::to_string(i));
  ini.WriteInteger(kSection, k + "Count", static_cast<int32_t>(lines.size()));
}

}  // namespace

TCabrilloWin::TCabrilloWin(ContestSession& contest, const TQSODataArr& log, const BandPlanState& bandPlan,
                           std::function<int64_t()> claimedScore, TReportPreviewWin& preview, IniFile& quorvaIni,
                           OperatorMessages& messages, QWidget* parent)
    : QDialog(parent),
      contest_(contest),
      log_(log),
      bandPlan_(bandPlan),
      claimedScore_(std::move(claimedScore)),
      preview_(preview),
      ini_(quorvaIni),
      messages_(messages) {
  setObjectName(QStringLiteral("CabrilloWin"));
  setWindowTitle(QStringLiteral("Cabrillo"));
  // Asks Windows for a dialog frame that cannot be resized; the fixed-size layout below sets the
  // actual size.
  setWindowFlag(Qt::MSWindowsFixedSizeDialogHint);

  contestName_ = new QLabel(this);
  contestName_->setObjectName(QStringLiteral("ContestNameLbl"));
  QFont bold = contestName_->font();
  bold.setBold(true);
  contestName_->setFont(bold);
  contestName_->setStyleSheet(QStringLiteral("color: navy"));

  eCall_ = MakeEdit(this, "eCall");
  // The call is written in upper case, whatever was typed.
  connect(eCall_, &QLineEdit::textEdited, this, [this](const QString& text) {
    const int pos = eCall_->cursorPosition();
    eCall_->setText(text.toUpper());
    eCall_->setCursorPosition(pos);
  });
  eName_ = MakeEdit(this, "eName");
  cbARRL_ = MakeCombo(this, "cbARRL", CabrilloLocations());
  cbOperators_ = MakeCombo(this, "cbOperators", CabrilloOperatorItems());
  cbTransmitter_ = MakeCombo(this, "cbTransmitter", CabrilloTransmitterItems());
  cbAssisted_ = MakeCombo(this, "cbAssisted", CabrilloAssistedItems());
  // The choices made with no contest name are only initial; FormActivate replaces them for the
  // selected contest.
  cbBands_ = MakeCombo(this, "cbBands", CabrilloBandItems(""));
  cbPower_ = MakeCombo(this, "cbPower", CabrilloPowerItems());
  cbMode_ = MakeCombo(this, "cbMode", CabrilloModeItems());
  cbOverlay_ = MakeCombo(this, "cbOverlay", CabrilloOverlayItems(""));
  eClub_ = MakeEdit(this, "eClub");
  eOperators_ = MakeEdit(this, "eOperators");
  mAddress_ = MakeMemo(this, "mAddress");
  mSoapbox_ = MakeMemo(this, "mSoapbox");
  eEMail_ = MakeEdit(this, "eEMail");

  generate_ = new QPushButton(QStringLiteral("Generate"), this);
  generate_->setObjectName(QStringLiteral("Button1"));
  generate_->setDefault(true);
  // A lambda, because Button1Click returns a bool that the clicked signal has no use for.
  connect(generate_, &QPushButton::clicked, this, [this] { Button1Click(); });
  cancel_ = new QPushButton(QStringLiteral("Cancel"), this);
  cancel_->setObjectName(QStringLiteral("Button2"));
  connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);

  auto* form = new QFormLayout;
  form->addRow(QStringLiteral("Contest"), contestName_);
  form->addRow(QStringLiteral("Callsign"), eCall_);
  form->addRow(QStringLiteral("Name"), eName_);
  form->addRow(QStringLiteral("Location"), cbARRL_);
  form->addRow(QStringLiteral("Operators category"), cbOperators_);
  form->addRow(QStringLiteral("Category transmitter"), cbTransmitter_);
  form->addRow(QStringLiteral("Category assisted"), cbAssisted_);
  form->addRow(QStringLiteral("Band category"), cbBands_);
  form->addRow(QStringLiteral("Power category"), cbPower_);
  form->addRow(QStringLiteral("Mode category"), cbMode_);
  form->addRow(QStringLiteral("Category overlay"), cbOverlay_);
  form->addRow(QStringLiteral("Club"), eClub_);
  form->addRow(QStringLiteral("Operators"), eOperators_);
  form->addRow(QStringLiteral("Address"), mAddress_);
  form->addRow(QStringLiteral("Soapbox"), mSoapbox_);
  form->addRow(QStringLiteral("E-Mail:"), eEMail_);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(generate_);
  buttons->addWidget(cancel_);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(form);
  layout->addLayout(buttons);
  layout->setSizeConstraint(QLayout::SetFixedSize);

  // The saved texts are loaded only after every control they fill exists.
  Restore();
}

TCabrilloWin::~TCabrilloWin() = default;

// Loads the texts that Store saves: one table maps each key to the control it fills, and a missing
// key sets whatever ReadString returns when nothing is stored.
void TCabrilloWin::Restore() {
  struct Text {
    const char* key;
    std::function<void(const QString&)> set;
  };
  const Text texts[] = {
      {"cbMode", [this](const QString& s) { cbMode_->setEditText(s); }},
      {"cbARRL", [this](const QString& s) { cbARRL_->setEditText(s); }},
      {"cbBands", [this](const QString& s) { cbBands_->setEditText(s); }},
      {"cbOperators", [this](const QString& s) { cbOperators_->setEditText(s); }},
      {"cbPower", [this](const QString& s) { cbPower_->setEditText(s); }},
      {"eClub", [this](const QString& s) { eClub_->setText(s); }},
      {"eName", [this](const QString& s) { eName_->setText(s); }},
      {"eOperators", [this](const QString& s) { eOperators_->setText(s); }},
      {"eEMail", [this](const QString& s) { eEMail_->setText(s); }},
  };
  // Each saved string is converted with ToQ and passed to its control's setter.
  for (const Text& t : texts) t.set(ToQ(ini_.ReadString(kSection, t.key)));
  ReadMemo(ini_, "mAddress", mAddress_);
  ReadMemo(ini_, "mSoapbox", mSoapbox_);
}

void TCabrilloWin::Store() {
  // The call, the overlay, the transmitter and the assisted category are
  // chosen afresh each time.
  const std::pair<const char*, QString> texts[] = {
      {"cbMode", cbMode_->currentText()},       {"cbARRL", cbARRL_->currentText()},
      {"cbBands", cbBands_->currentText()},     {"cbOperators", cbOperators_->currentText()},
      {"cbPower", cbPower_->currentText()},     {"eClub", eClub_->text()},
      {"eName", eName_->text()},                {"eOperators", eOperators_->text()},
      {"eEMail", eEMail_->text()},
  };
  // One rewrite of the settings file for all of them.
  IniFile::Batch batch(ini_);
  // Each key is written with the current text of its control, converted with FromQ.
  for (const auto& [key, value] : texts) ini_.WriteString(kSection, key, FromQ(value));
  WriteMemo(ini_, "mAddress", mAddress_);
  WriteMemo(ini_, "mSoapbox", mSoapbox_);
}

void TCabrilloWin::Prefill() {
  // These station values replace the restored category texts each time the dialog is opened.
  const CabrilloAnswers a = CabrilloAnswersFromStation(contest_.StationCFG);
  eCall_->setText(ToQ(a.Call));
  // Without a selected contest the label is left empty.
  contestName_->setText(contest_.CurrentContest ? ToQ(contest_.CurrentContest->Name) : QString());
  cbOperators_->setEditText(ToQ(a.CatOperator));
  cbBands_->setEditText(ToQ(a.CatBand));
  cbMode_->setEditText(ToQ(a.CatMode));
  cbPower_->setEditText(ToQ(a.CatPower));
  // Rebuilds the band and overlay choices for the selected contest before the dialog is shown.
  FormActivate();
}

void TCabrilloWin::FormActivate() {
  // With no contest the choices are built for an empty name, the same as at construction.
  const std::string name = contest_.CurrentContest ? contest_.CurrentContest->Name : std::string();
  ReplaceItems(cbBands_, CabrilloBandItems(name));
  ReplaceItems(cbOverlay_, CabrilloOverlayItems(name));
}

void TCabrilloWin::showEvent(QShowEvent* e) {
  // Runs on every showing, so the choices follow a contest chosen since the last opening.
  FormActivate();
  QDialog::showEvent(e);
}

// Collects the current text of every control, including the four that Store does not save, into
// one set of answers.
CabrilloAnswers TCabrilloWin::Answers() const {
  CabrilloAnswers a;
  a.Call = FromQ(eCall_->text());
  a.Name = FromQ(eName_->text());
  a.Location = FromQ(cbARRL_->currentText());
  a.CatOperator = FromQ(cbOperators_->currentText());
  a.CatTransmitter = FromQ(cbTransmitter_->currentText());
  a.CatAssisted = FromQ(cbAssisted_->currentText());
  a.CatBand = FromQ(cbBands_->currentText());
  a.CatPower = FromQ(cbPower_->currentText());
  a.CatMode = FromQ(cbMode_->currentText());
  a.CatOverlay = FromQ(cbOverlay_->currentText());
  a.Club = FromQ(eClub_->text());
  a.Operators = FromQ(eOperators_->text());
  a.Address = MemoLines(mAddress_);
  a.Soapbox = MemoLines(mSoapbox_);
  a.EMail = FromQ(eEMail_->text());
  return a;
}

bool TCabrilloWin::Button1Click() {
  // Cleared first, so every false return below leaves GeneratedLines empty.
  lines_.clear();
  if (!contest_.CurrentContest) return false;
  const TContest& contest = *contest_.CurrentContest;
  // An empty warning means there is nothing to confirm, and generation goes on without a prompt.
  if (const std::string warning = CabrilloEmptySentWarning(log_, contest, contest_.StationCFG); !warning.empty() && !messages_.Confirm(warning))
    return false;  // the dialog stays open, so the station settings can be put right first

  std::string block;
  if (CabrilloAsksAdditionalInfo(contest.Name)) {
    std::optional<std::string> asked;
    // The caller's hook is used when it is set; otherwise the block is built from the operators
    // file and the log without asking.
    if (AskAdditionalInfo) {
      asked = AskAdditionalInfo();
    } else {
      const IniFile operators(OperatorsFileName());
      asked = BuildAdditionalInfo(LoadOperators(operators), log_);
    }
    // An empty optional means no block, and nothing is generated.
    if (!asked) return false;  // cancelled: the dialog stays as it is
    block = *asked;
  }

  // Without a claimed-score function the score is 0; the lambda reads start frequencies from the
  // band plan at build time, and a null QTCList writes no QTC groups.
  CabrilloSource source{contest, log_, claimedScore_ ? claimedScore_() : int64_t{0},
                        [this](const std::string& band) { return GetStartFreq(bandPlan_.BandPlan, band); }, QTCList};
  CabrilloResult result = BuildCabrillo(source, Answers(), CabrilloExtraInfo(contest.Name, block));
  // A build error is reported to the operator, and the dialog stays open for corrections.
  if (!result.ok) {
    messages_.Error(result.error);
    return false;
  }
  lines_ = std::move(result.lines);
  // The answers and the dialog's place, which it keeps as it closes, in one
  // rewrite of the settings.
  IniFile::Batch batch(ini_);
  Store();
  // accept() ends exec() in ShowCabrilloDialog with Accepted.
  accept();
  return true;
}

void TCabrilloWin::ShowCabrilloDialog() {
  // Without a selected contest the dialog is never shown.
  if (!contest_.CurrentContest) return;
  Prefill();
  if (exec() != QDialog::Accepted) {
    // What the operator typed is kept for the next time, also when given up.
    Store();
    return;
  }
  preview_.SetFileType("cbr", 1);
  // TakeGeneratedLines leaves the window holding no lines once they are handed to the preview.
  preview_.ShowReport(TakeGeneratedLines());
}

}  // namespace quorva
