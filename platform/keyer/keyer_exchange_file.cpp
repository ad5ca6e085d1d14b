/*
 * Writes contact values that keyer programs read into the "QSO" section of the keyer exchange
 * file, each value also in a cut form whose digits are replaced by configured letters.
 * WriteKeyerIni chooses by event number which keys to write and groups them in one IniFile batch.
 * The slice of the sent number written to the "VarNumber" keys depends on the contest and comes
 * from a small table.
 */
#include "platform/keyer/keyer_exchange_file.h"

#include <cstdio>
#include <initializer_list>

#include "engine/codepoints.h"
#include "engine/contest_names.h"
#include "engine/file_util.h"
#include "engine/text_utils.h"

namespace quorva {

namespace {

constexpr std::string_view kSection = "QSO";

// The part of the sent exchange that the keyer sends as the number.
enum class KeyedPart { Whole, AllButLast4, Last3, First3, IotaNumber, NotWritten };

// Keyed part by contest: {contests}, part for the sent-exchange keys, part for the "Old" keys.
struct KeyedPartRow {
  std::initializer_list<std::string_view> contests;
  KeyedPart sent;
  KeyedPart old;
};
// A contest in no row gets kOtherContests: the whole number for the sent keys and no Old VarNumber
// keys.
const KeyedPartRow kKeyedParts[] = {
    {{kRusCupCw, kRusCupSsb}, KeyedPart::AllButLast4, KeyedPart::AllButLast4},
    {{kAsiaChamp},            KeyedPart::Last3,       KeyedPart::NotWritten},
    {{kVhfFieldDay},          KeyedPart::First3,      KeyedPart::First3},
    {{kIota},                 KeyedPart::IotaNumber,  KeyedPart::NotWritten},
};
constexpr KeyedPartRow kOtherContests{{}, KeyedPart::Whole, KeyedPart::NotWritten};

const KeyedPartRow& KeyedPartsOf(std::string_view contest) {
  for (const auto& row : kKeyedParts)
    for (auto name : row.contests)
      if (name == contest) return row;
  return kOtherContests;
}

// Whole and NotWritten return x unchanged; the other parts slice it with the code-point helpers.
std::string Part(KeyedPart part, std::string_view x) {
  const long long len = static_cast<long long>(CpLength(x));
  switch (part) {
    case KeyedPart::AllButLast4:
      return CpCopy(x, 1, len - 4);
    case KeyedPart::Last3:
      return CpRight(x, 3);
    case KeyedPart::First3:
      return CpCopy(x, 1, 3);
    case KeyedPart::IotaNumber: {
      char buf[16];
      // %3d pads to width three with spaces: 7 becomes "  7", 123 stays "123", and 1234 keeps all
      // four digits.
      std::snprintf(buf, sizeof buf, "%3d", ExtractNumber(x));
      return buf;
    }
    case KeyedPart::Whole:
    case KeyedPart::NotWritten:
      break;
  }
  return std::string(x);
}

// Builds a new string instead of replacing in place, so text just inserted is never searched
// again; here it is called only with one-digit patterns.
std::string ReplaceAll(std::string s, std::string_view from, std::string_view to) {
  std::string out;
  std::size_t pos = 0;
  for (std::size_t at; (at = s.find(from, pos)) != std::string::npos; pos = at + from.size()) {
    out.append(s, pos, at - pos);
    out += to;
  }
  out.append(s, pos, std::string::npos);
  return out;
}

}  // namespace

std::string CutForm(std::string_view text, const TCWDigitSubst& subst) {
  std::string s(text);
  const std::pair<std::string_view, const std::string*> steps[] = {
      {"9", &subst.Nine}, {"0", &subst.Zero}, {"5", &subst.Five}, {"2", &subst.Two}, {"1", &subst.One}};
  // Digits are replaced in the order 9, 0, 5, 2, 1, and a digit whose substitute is empty stays.
  // With Nine set to "N", "599" gives "5NN".
  for (const auto& [digit, letter] : steps)
    if (!letter->empty()) s = ReplaceAll(std::move(s), digit, *letter);
  return s;
}

KeyerExchangeFile::KeyerExchangeFile(const std::string& dir)
    : ini_(FindFileNoCase(dir, std::string(kKeyerExchangeFileName))) {
  // The file only hands values over; a flush to the disk per key would slow typing.
  ini_.SetDurable(false);
}

// Gives nullopt only when the key is absent, so a key that is present with an empty value gives an
// empty string.
std::optional<std::string> KeyerExchangeFile::Value(std::string_view key) const {
  if (!ini_.ValueExists(kSection, key)) return std::nullopt;
  return ini_.ReadString(kSection, key);
}

void KeyerExchangeFile::Write(std::string_view key, std::string_view value) {
  ini_.WriteString(kSection, key, value);
}

void KeyerExchangeFile::WriteCallLetters(std::string_view call) {
  Write("C1", CpAt(call, 1));
  Write("C2", CpAt(call, 2));
  Write("C3", CpAt(call, 3));
  Write("C4", CpAt(call, 4));
  Write("C5", CpAt(call, 5));
  // Letters one to five each get their own key; C6 takes what CpCopy gives from the sixth letter
  // on.
  Write("C6", CpCopy(call, 6, 10));
}

void KeyerExchangeFile::WriteKeyerIni(const KeyerIniContext& ctx, std::string_view Call,
                                      std::string_view RprtSent, std::string_view NumberSent,
                                      std::string_view RprtRcvd, std::string_view NumberRcvd,
                                      std::string_view RestCall, uint8_t Event) {
  // Cut forms are computed once here because events 6 and 7 both use them.
  const std::string sRprtSent = CutForm(RprtSent, ctx.Subst);
  const std::string sNumberSent = CutForm(NumberSent, ctx.Subst);
  const KeyedPartRow& parts = KeyedPartsOf(ctx.ContestName);
  // Every key of the event goes out in one rewrite: a keyer program never
  // reads a contact half updated, and a key costs one file write, not twenty.
  IniFile::Batch batch(ini_);

  auto call = [&] {
    Write("Call", Call);
    WriteCallLetters(Call);
  };
  auto rprtSent = [&] {
    Write("RprtSent", RprtSent);
    Write("sRprtSent", sRprtSent);
  };
  auto numberSent = [&] {
    Write("NumberSent", NumberSent);
    Write("sNumberSent", sNumberSent);
    // The "Send" keys carry the same values as the "Sent" keys.
    Write("NumberSend", NumberSent);
    Write("sNumberSend", sNumberSent);
    // The IOTA number is taken from the exchange itself for the cut keys too.
    const std::string plain = Part(parts.sent, NumberSent);
    // For IOTA the cut key takes the plain number, so substitute letters never replace its digits.
    const std::string cut = parts.sent == KeyedPart::IotaNumber ? plain : Part(parts.sent, sNumberSent);
    Write("VarNumberSent", plain);
    Write("sVarNumberSent", cut);
    Write("VarNumberSend", plain);
    Write("sVarNumberSend", cut);
  };
  auto rprtRcvd = [&] {
    Write("RprtRcvd", RprtRcvd);
    Write("sRprtRcvd", CutForm(RprtRcvd, ctx.Subst));
  };
  auto numberRcvd = [&] {
    Write("NumberRcvd", NumberRcvd);
    Write("sNumberRcvd", CutForm(NumberRcvd, ctx.Subst));
  };

  // Events 1 to 5 each write one field; 6 writes all five plus RestCall; 7 writes the Old keys; 8
  // writes RestCall, 9 mCall and 10 MyCall. Any other number writes nothing.
  switch (Event) {
    case 1: call(); break;
    case 2: rprtSent(); break;
    case 3: numberSent(); break;
    case 4: rprtRcvd(); break;
    case 5: numberRcvd(); break;
    case 6:
      call();
      rprtSent();
      numberSent();
      rprtRcvd();
      numberRcvd();
      Write("RestCall", RestCall);
      break;
    case 7:
      Write("OldCall", Call);
      Write("OldRprtSent", RprtSent);
      Write("sOldRprtSent", sRprtSent);
      Write("OldNumberSent", NumberSent);
      Write("sOldNumberSent", sNumberSent);
      // Event 7 also rewrites C1 to C6 from the call copied into OldCall.
      WriteCallLetters(Call);
      if (parts.old != KeyedPart::NotWritten) {
        const std::string plain = Part(parts.old, NumberSent);
        const std::string cut = Part(parts.old, sNumberSent);
        Write("OldVarNumberSent", plain);
        Write("sOldVarNumberSent", cut);
        Write("OldVarNumberSend", plain);
        Write("sOldVarNumberSend", cut);
      }
      break;
    case 8: Write("RestCall", RestCall); break;
    case 9: Write("mCall", Call); break;
    case 10: Write("MyCall", ctx.MyCall); break;
    default: break;
  }
}

}  // namespace quorva
