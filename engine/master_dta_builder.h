#pragma once
// Writes the partial-callsign database "master.dta" (read by TMasterCallDB)
// from a list of known calls such as MASTER.SCP: one call a line, lines whose
// first non-blank character is "#" are comments.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace quorva {

struct MasterDtaBuild {
  std::string Bytes;            // the whole file: header of offsets, then the blocks
  std::size_t Calls = 0;        // distinct calls stored
  std::size_t SkippedChars = 0; // characters outside the alphabet, left out of every pair
  std::size_t CallsWithSkipped = 0;
  std::size_t Unpaired = 0;     // calls without two adjacent alphabet characters: in no block
  std::string Error;            // set when no file could be made (Bytes empty)
};

// The calls of a list in the order of their first line, upper-cased, each
// once: the first word of every line that is not blank or a comment.
std::vector<std::string> ReadCallList(std::string_view text);

// Every call goes once into the block of each pair of adjacent alphabet
// characters it contains, in the order of the list; a character outside the
// alphabet forms no pair and is counted.
MasterDtaBuild BuildMasterDta(const std::vector<std::string>& calls);

}  // namespace quorva
