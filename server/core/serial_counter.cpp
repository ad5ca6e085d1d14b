#include "server/core/serial_counter.h"

#include <algorithm>
#include <limits>
#include <vector>

#include "engine/codepoints.h"
#include "engine/contest_names.h"
#include "engine/numbers.h"
#include "engine/text_utils.h"

namespace quorva {
namespace {

enum class SerialTake {
  Chars2To5,    // characters 2 to 5
  AllButLast4,  // every character but the last 4
  Number,       // leading digits, else trailing digits, else -1
};

struct SerialRow {
  std::vector<std::string_view> contests;
  SerialTake take;
};

// Serial text taken from SentExch: {contests}, how it is taken. Any other contest takes the whole text.
const SerialRow kSerialRules[] = {
    {{kRusChampCw, kRusChampSsb}, SerialTake::Chars2To5},
    {{kRusCupCw, kRusCupSsb}, SerialTake::AllButLast4},
    {{kIota, kHelvetia, kUbaDxCw, kUbaDxSsb, kQvjn}, SerialTake::Number},
};

}  // namespace

std::string SerialCounterText(int32_t counter) { return AddChar('0', IntToStr(counter), 3); }

std::string SerialTextOfExchange(std::string_view contestName, std::string_view sentExch) {
  for (const SerialRow& row : kSerialRules) {
    if (std::find(row.contests.begin(), row.contests.end(), contestName) == row.contests.end()) continue;
    switch (row.take) {
      case SerialTake::Chars2To5:
        return CpCopy(sentExch, 2, 4);
      case SerialTake::AllButLast4: {
        long long n = static_cast<long long>(CpLength(sentExch)) - 4;
        return n > 0 ? CpCopy(sentExch, 1, n) : std::string();
      }
      case SerialTake::Number:
        return IntToStr(ExtractNumber(sentExch));
    }
  }
  return std::string(sentExch);
}

int32_t SerialForCounter(int32_t points, std::string_view sentExch, std::string_view contestName) {
  if (points < 0) return -1;
  return StrToIntStrict(SerialTextOfExchange(contestName, sentExch)).value_or(-1);
}

}  // namespace quorva
