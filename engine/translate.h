#pragma once
// The translation dictionary: an INI file mapping each English text of the
// interface (the key) to its translation (the value). Every text looked up and
// not found is added with an empty value at once, so that a translator finds
// all texts of the interface in the file after the program has been used.
#include <string>
#include <string_view>

#include "engine/ini_file.h"

namespace quorva {

// The translation of text in section of ini; text itself when it has none
// (a missing key is then added with an empty value). An empty text is
// returned as it is and adds nothing. A file that cannot be written still
// translates; the keys it would gain are lost.
std::string TranslateText(std::string_view text, std::string_view section, IniFile& ini);

// Run-time messages: the translation in section "Lang" of the open dictionary,
// or msg unchanged while no dictionary is open. Safe to call from any thread.
std::string Translate(std::string_view msg);
void OpenDictionary(const std::string& fileName);
void CloseDictionary();
bool DictionaryActive();

}  // namespace quorva
