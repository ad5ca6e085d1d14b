/*
 * Runs a table of national, reference and grid contest cases through the multiplier rows. Each
 * case builds a fixture world from the own country, the worked call, the exchange and the list
 * contents. It then checks the MultString, the flags and which kinds must be appended. Each case
 * runs on its own fresh fixture through test::ExpectCase, and gtest prints the failing case with
 * MultCase's stream operator.
 */
#include <gtest/gtest.h>

#include "engine/contest_names.h"
#include "engine/mult_case.h"

namespace quorva {
namespace {

using test::MultCase;

// Columns: the contest, the own country, the call, the exchange, the lists, the expected text and
// flags, then the kinds to append, the mode, the own State and the domestic list. A name written
// as "X@s" is already worked on 20m in slot s. So Sezioni's "BO@1" still gives BO on CW, gives "-"
// on SSB, and gives BO again on SSB when the mark sits in slot 2. A grows of 1 means the kind-1
// name, such as HA DX's "123", is not yet in list 1 and must be appended.
const MultCase kNationalCases[] = {
    // National DX contests.
    {kAriDx, "UA", "I1ABC", "RM", "I·ROMA", "I·ROMA", 1},
    {kAriDx, "UA", "IK1ABC", " PU ", "I·PS", "I·PS", 1},
    {kAriDx, "DL", "I1ABC", "FC", "I·FC I·FO", "I·FO", 1},
    {kAriDx, "I", "I1ABC", "RM", "I I·ROMA", "I", 1},
    {kAriDx, "DL", "IS0AB", "CA", "IS I·CA", "I·CA", 1},
    {kAriDx, "DL", "F5AB", "RM", "F", "F", 1},
    {kKingOfSpainCw, "DL", "EA1AB", "M", "EA | M", "EA M", 3},
    {kKingOfSpainSsb, "DL", "F5AB", "M", "F | M", "F -", 1},
    {kEaRtty, "DL", "EA1AB", "M", "EA | M", "EA M", 3},
    {kEaRtty, "DL", "JA1ABC", "M", "JA | JA1", "JA JA1", 3},
    {kEaRtty, "DL", "F5AB", "M", "F | M F5", "F -", 1},
    {kHelvetia, "HB", "HB9AB", "ZH", "HB | ZH", "HB ZH", 3},
    {kHelvetia, "HB", "DL1ABC", "ZH", "DL | ZH", "DL -", 1},
    {kHelvetia, "DL", "HB9AB", "001ZH", "ZH", "ZH", 1},
    {kHolyland, "4X", "DL1ABC", "001", "A01 | DL", "- DL", 2},
    {kHolyland, "DL", "4X1AB", "A01", "A01", "A01", 1},
    {kHaDx, "DL", "HA1AB", "BP", "GY", "-", 0},
    {kHaDx, "DL", "HA1AB", "123", "GY", "123", 1, 1},
    {kHaDx, "DL", "HA1AB", "BP", "BP", "BP", 1},
    {kHaDx, "DL", "DL1ABC", "123", "", "-", 0},
    {kHaDxOld, "DL", "HA1AB", "BP", "HA·BP", "HA·BP", 1},
    {kHaDxOld, "DL", "HA1AB", "77", "", "HA·77", 1, 1},
    {kSpDx, "DL", "SP1AB", "B", "B SP", "B", 1},
    {kSpDx, "SP", "K1ABC", "001", "K", "K", 1},
    // Contacts the contest does not accept bring nothing.
    {kSpDx, "SP", "SP1AB", "B", "B SP", "-", 0},
    {kSpDx, "DL", "K1ABC", "001", "K", "-", 0},
    {kSpDxRtty, "DL", "SP1AB", "B", "SP | EU | B", "SP EU B", 7},
    {kSpDxRtty, "DL", "K1ABC", "B", "K | NA | B", "K NA -", 3},
    {kUbaDxSsb, "DL", "ON4AB", "OV-12", "ON·OV", "ON·OV ON4", 3, 2},
    {kUbaDxCw, "DL", "ON4AB", "W/VL1", "ON·WVL", "ON·WVL ON4", 3, 2},
    {kUbaDxCw, "DL", "K1ABC", "", "K", "K -", 1},
    {kUbaDxCw, "ON", "ON4AB", "OV", "ON ON·OV", "ON", 1},
    {kUkDxCw, "DL", "G3AB", "LO", "G | LO", "G LO", 3},
    {kUkDxSsb, "DL", "GM3AB", "SH", "GM | SH", "GM SH", 3},
    {kUkDxRtty, "DL", "F5AB", "LO", "F | LO", "F -", 1},
    {kYoDx, "DL", "YO3AB", "BU", "YO | BU", "YO BU", 3},
    {kYoDx, "YO", "YO3AB", "BU", "YO | BU", "YO", 1},
    {kUnDx, "DL", "UN7AB", "AB", "UN | AB", "UN AB", 3},
    {kUnDx, "DL", "UA1ABC", "AB", "UA | AB", "UA -", 1},
    {kOkRtty, "DL", "OK1AB", "", "OK", "OK OK1AB", 3, 2},
    {kOkRtty, "DL", "OK1AB", "", "OK@0 | OK1AB@0", "- -", 0},
    {kWag, "I", "DL1ABC", "23", "B DL", "-", 0},  // no letter: "3", which no entry holds
    {kWag, "I", "DL1ABC", "B23", "B DL", "B", 1},
    {kWag, "I", "DL1ABC", "", "B DL", "DL", 1},
    {kWag, "DL", "DL1ABC", "B23", "B DL", "DL", 1},
    {kBlackSeaCup, "DL", "4O1AB", "12", "", "4O", 1, 1},
    {kBlackSeaCup, "DL", "K1ABC", "12", "", "12", 1, 1},
    {kBlackSeaCup, "DL", "DL1ABC", "BS", "", "BS", 1, 1},
    {kBlackSeaCup, "DL", "DL1ABC", "BS12", "", "BS12", 1, 1},
    {kBlackSeaCup, "DL", "DL1ABC", "ABC", "", "ABC", 1, 1},
    {kBlackSeaCup, "DL", "DL1ABC", "", "", "-", 0},
    // References in the exchange.
    {kSezioni, "DL", "I1ABC", "BO", "BO@1", "BO", 1},
    {kSezioni, "DL", "I1ABC", "BO", "BO@1", "-", 0, 0, "SSB"},
    {kSezioni, "DL", "I1ABC", "BO", "BO@2", "BO", 1, 0, "SSB"},
    {kSezioni, "DL", "I1ABC", "BO", "BO", "-", 0, 0, "FM"},  // a mode outside the contest has no slot
    {kRefCw, "DL", "F5AB", "75", "75", "75", 1},
    {kRefSsb, "DL", "F5AB", "2A", "75", "-", 0},
    {kKcj, "DL", "JA1ABC", "13", "101 13@0", "-", 0},
    {kEuHfChamp, "DL", "DL1ABC", "90", "90", "90", 1},
    {kSccRtty, "DL", "DL1ABC", "123", "", "123", 1, 1},
    {kCqVhf, "DL", "K1ABC", "FN31", "", "FN31", 1, 1},
    {kRsgb160, "DL", "G3AB", "EU-005", "EU005@0", "EU005", 1, 0, "SSB"},
    {kRsgb160, "DL", "G3AB", "EU-005", "", "-", 0},
    {kIota, "DL", "G3AB", "EU 5", "", "EU005", 1, 1},
    {kIota, "DL", "G3AB", "", "", "-", 0},
    {kMia, "DL", "I1ABC", "7", "7", "-", 0},
    {kMia, "DL", "I1ABC", "M01", "M01@0", "M01", 1, 0, "SSB"},
    {kWff, "DL", "F5AB", "FFF-001", "FFF-001 F", "FFF-001", 1},
    {kWff, "DL", "F5AB", "FFF-001", "FFF-001 F", "F", 1, 0, "CW", "DLFF-0001"},
    {kTaraGridDip, "DL", "K1ABC", "599 FN31", "FN31@1", "FN31", 1},
    {kTaraGridDip, "DL", "K1ABC", "FN", "FN", "FN", 1},
    {kToec, "DL", "K1ABC", "FN31", "FN", "FN", 1},
    {kToec, "DL", "K1ABC", "F", "F", "F", 1},
};

// Value-parameterised suite: each table row becomes its own test instance.
class NationalRows : public ::testing::TestWithParam<MultCase> {};
TEST_P(NationalRows, FormTheNamesOfTheRule) { test::ExpectCase(GetParam()); }
INSTANTIATE_TEST_SUITE_P(Cases, NationalRows, ::testing::ValuesIn(kNationalCases));

}  // namespace
}  // namespace quorva
