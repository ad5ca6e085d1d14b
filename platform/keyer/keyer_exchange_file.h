#pragma once
// The keyer exchange file "dorvik.INI", section "QSO": keyer programs on the
// same computer read the station's current contact from it. The entry windows
// rewrite it while the operator types; all the keys of one event reach the file
// in one atomic rewrite, so a reader sees either the old values or the new.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/ini_file.h"
#include "engine/options.h"

namespace quorva {

inline constexpr std::string_view kKeyerExchangeFileName = "dorvik.INI";

// The text with every digit replaced by the letter keyed for it: 9, then 0,
// then 5, 2 and 1, each replacement over the result of the one before. A digit
// whose letter is empty is kept, so a cleared option never drops digits.
std::string CutForm(std::string_view text, const TCWDigitSubst& subst);

// What the writer needs besides the texts of the contact.
struct KeyerIniContext {
  std::string ContestName;  // chooses the keyed part of the sent exchange
  TCWDigitSubst Subst;
  std::string MyCall;       // the own station's call
};

class KeyerExchangeFile {
 public:
  // The file lies in dir; an existing file whose name differs only in case is used.
  explicit KeyerExchangeFile(const std::string& dir);

  const std::string& FileName() const { return ini_.FileName(); }

  // Writes the keys of the event (1 call, 2 sent report, 3 sent exchange,
  // 4 received report, 5 received exchange, 6 all five and RestCall, 7 the
  // contact just saved, 8 RestCall, 9 mCall, 10 MyCall); other events write
  // nothing. Writes the file refuses are ignored: the keyer programs then see
  // the old values and the operator goes on.
  void WriteKeyerIni(const KeyerIniContext& ctx, std::string_view Call, std::string_view RprtSent,
                     std::string_view NumberSent, std::string_view RprtRcvd, std::string_view NumberRcvd,
                     std::string_view RestCall, uint8_t Event);

  // Writes made while a batch is open reach the file in one rewrite when the
  // batch ends: the writes of one action show to a reader all at once.
  class Batch {
   public:
    explicit Batch(KeyerExchangeFile& file) : batch_(file.ini_) {}

   private:
    IniFile::Batch batch_;
  };

  // The value of a key of section "QSO" as the file holds it; nothing when
  // the key is not there.
  std::optional<std::string> Value(std::string_view key) const;

 private:
  void Write(std::string_view key, std::string_view value);
  void WriteCallLetters(std::string_view call);

  IniFile ini_;
};

}  // namespace quorva
