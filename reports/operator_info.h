#pragma once
// The operators of a multi-operator station as Russian contest committees want
// them: the record, its file "operators.ini" and the block that the Cabrillo
// header carries.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "engine/ini_file.h"
#include "engine/qso_record.h"

namespace quorva {

struct TOperatorInfo {
  std::string Name;        // capacity 20
  std::string LastName;    // capacity 20
  std::string SecName;     // capacity 20 (patronymic)
  std::string Call;        // capacity 12
  std::string SportsRank;  // capacity 20
  std::string Born;        // capacity 20 (year of birth)
  std::string Cat;         // capacity 20

  bool operator==(const TOperatorInfo&) const = default;
};
using TOperatorInfoArr = std::vector<TOperatorInfo>;

// Every field cut to its capacity in characters, as the record stores it.
TOperatorInfo CapOperatorInfo(TOperatorInfo op);

// "operators.ini" in the start directory.
std::string OperatorsFileName();
// The operators of section "Operators", numbered from 0 without gaps; a missing
// file or section gives an empty list.
TOperatorInfoArr LoadOperators(const IniFile& ini);
// Replaces the section with the list; false when the file could not be written.
bool SaveOperators(IniFile& ini, const TOperatorInfoArr& ops);

// The line of the operators list box: call, name, second name and last name.
std::string OperatorListLine(const TOperatorInfo& op);
// The report dialog edits five fields; year of birth and category stay.
void ApplyReportDialogEdit(TOperatorInfo& op, const TOperatorInfo& edited);

// The additional Cabrillo block: the claimed number of contacts and one
// "OPERATORS: " line for each of the first three operators that have a name
// (none when no operator has one). Lines are joined by CR LF. Contacts deleted by a
// team station (Points -1) are not claimed.
std::string BuildAdditionalInfo(const TOperatorInfoArr& ops, const TQSODataArr& log);

// Choices of the sports-rank field (free text is allowed as well).
const std::vector<std::string>& SportsRankItems();
// What the RDA question gives when nothing was typed ("LL-##" with blanks).
inline constexpr std::string_view kRdaBlank = "  -  ";
// The RDA question's input mask: two letters shown upper case, "-", two
// digits, a blank for a position not typed.
inline constexpr std::string_view kRdaInputMask = ">aa-00; ";
// A typed answer in the mask's form, as the masked edit takes it: letters go
// to the two letter places upper-cased, digits to the two digit places,
// anything else is refused; "mo12" gives "MO-12", nothing "  -  ".
std::string RdaAnswer(std::string_view typed);

}  // namespace quorva
