#pragma once
// Contest selection: a selection name of "Contests.dorvik" becomes the current
// contest with its country list, multiplier lists and flags; the windows that
// depend on the contest are told how to lay themselves out.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "contests/contest_definition.h"
#include "contests/contest_state.h"

namespace quorva {

inline constexpr std::string_view kContestListFile = "Contests.dorvik";

// One selection name: the definition it runs, with its argument, after loading
// the country list it needs (1 "CTY.DAT", 2 "P-150-C.DAT", 3 "cty_rus.dat").
struct SelectionRow {
  std::string_view SelectionName;
  DefinitionFn Definition;
  std::string_view DefinitionName;
  DefinitionArg Arg;
  uint8_t CountryList;
};

std::span<const SelectionRow> SelectionTable();
// Exact, case-sensitive; null when no row has the name.
const SelectionRow* FindSelectionRow(std::string_view selectionName);

// What the windows show for the current contest: the header cells of the
// statistics grid (bands along row 0 from column 1, modes down column 0 from
// row 1, every other cell blank; the grid shows six bands and three modes,
// further headers have no visible cell), the number of multiplier
// panels (1: Panel2; 2: also Panel3 and ElSplitter1; 3: also Panel4 and
// ElSplitter2), the band tabs of the cluster window and the points caption.
struct ContestLayout {
  std::vector<std::string> BandHeaders;
  std::vector<std::string> ModeHeaders;
  int MultPanels = 0;
  std::vector<std::string> ClusterBands;
  std::string PointsCaption;
};
ContestLayout LayoutOf(const ContestSetup& setup);

// The windows that follow a selection. Every call comes after the new state is
// in place (or, after a failure, with the previous state untouched).
class ContestSelectionObserver {
 public:
  virtual ~ContestSelectionObserver() = default;
  // The country list was loaded again: refill the station window's country choices.
  virtual void CountryListLoaded(const ContestSession&) {}
  // The own station's zones, continent and position were taken from the newly loaded list.
  virtual void StationCountryChanged(const ContestSession&) {}
  // The QTC window: set RTTYMode and load the QTC traffic for this side.
  virtual void QtcRequested(const QtcRequest&) {}
  // The contest could not be selected; the operator is told why.
  virtual void SelectionFailed(const std::string& /*why*/) {}
  // The contest is selected, but a file it read holds nothing usable; the operator is told.
  virtual void FileUnusable(const std::string& /*why*/) {}
  virtual void LayOut(const ContestLayout&) {}
};

struct SelectionResult {
  bool Selected = false;  // a definition ran and succeeded
  bool Matched = false;   // the name is a selection name
  // Why nothing changed; after a start-up that fell back, why the stored contest was not taken.
  std::string Error;
};

// Selects the contest of a selection name. The new state is built aside from
// the files it needs and replaces the session's only when the definition
// succeeded: a name without a row, or a definition that fails, leaves the
// contest, the country lists, the multiplier lists and the points table as
// they were.
SelectionResult SetContest(ContestSession& session, std::string_view selectionName,
                           ContestSelectionObserver* observer = nullptr);

// Takes the own station's zones, continent and position from the first entity
// of the main list whose prefix is the own country; nothing when none is.
bool RederiveStationCountry(ContestSetup& setup);

// "Contests.dorvik" from the start directory (any letter case): one selection
// name per line, used unchanged.
bool LoadContestList(std::vector<std::string>& names, std::string& error);
std::vector<std::string> ParseContestList(std::string_view bytes);
// Index in "Contests.dorvik" of the first entry that selects the contest of
// this Name; -1 when none does or the list cannot be read.
int ContestListIndexOf(std::string_view name);

// The contest of a start-up: the name at index (the first when the index lies
// outside the list); when that selects nothing, the first name; when that
// fails too, DXpedition mode, which needs no file, so the program always ends
// with a usable contest.
SelectionResult SelectStartContest(ContestSession& session, const std::vector<std::string>& names, int index,
                                   ContestSelectionObserver* observer = nullptr);

}  // namespace quorva
