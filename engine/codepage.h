#pragma once
// Text is UTF-8 inside the program; files, records and the wire keep the
// Windows-1251 (ANSI) bytes, reports are saved in CP866 (OEM). These are the
// only conversions between the two worlds.
#include <cstddef>
#include <string>
#include <string_view>

namespace quorva {

std::string Cp1251ToUtf8(std::string_view bytes);
// Characters that the code page cannot hold become "?"; *lossy tells whether any did.
std::string Utf8ToCp1251(std::string_view utf8, bool* lossy = nullptr);
std::string Cp866ToUtf8(std::string_view bytes);
std::string Utf8ToCp866(std::string_view utf8, bool* lossy = nullptr);

// Upper and lower case as the ANSI functions do it: Latin and Cyrillic letters
// of the CP1251 repertoire, everything else unchanged.
std::string AnsiUpperCase(std::string_view utf8);
std::string AnsiLowerCase(std::string_view utf8);
bool AnsiSameText(std::string_view a, std::string_view b);
int AnsiCompareText(std::string_view a, std::string_view b);

// Encodes to CP1251 and keeps at most maxChars characters (capacities of the
// fixed record fields count CP1251 bytes).
std::string EncodeCapped(std::string_view utf8, std::size_t maxChars);

}  // namespace quorva
