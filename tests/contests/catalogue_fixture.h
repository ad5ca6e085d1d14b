/*
 * Gives each test a temporary directory set as the start directory. It holds a 40-entity country
 * list in CTY.DAT's column layout, two smaller country lists, two seven-by-seven points tables and
 * a short file for each domestic list name, all written in Windows-1251. Tests select contests by
 * name through Select or SelectAs and read results through Contest, Names and Countries. TearDown
 * restores the previous start directory and deletes the temporary one. Select calls SetContest
 * with two arguments, so tests that need an observer call SetContest themselves.
 */
#pragma once
// A start directory with small reference files, and a session to select
// contests in.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "contests/contest_selection.h"
#include "engine/app_paths.h"
#include "engine/codepage.h"
#include "engine/file_util.h"

namespace quorva::test {

// One country-list entity. CQ, ITU and Cont are two-character fields, printed right-aligned in
// their columns.
struct Entity {
  const char* Name;
  const char* CQ;
  const char* ITU;
  const char* Cont;
  const char* Prefix;  // a leading "*" marks WAE-only
};

// One entity line in the column layout of CTY.DAT, with one alias line.
inline std::string CtyLines(const std::vector<Entity>& entities) {
  std::string out;
  for (const Entity& e : entities) {
    char line[128];
    // The name and its colon are padded to 26 columns, and each field is right-aligned to a fixed
    // width. Three fixed numeric fields follow, the same for every entity. The prefix is written
    // as given, including any "*".
    std::snprintf(line, sizeof line, "%-26s%2s:  %2s:  %2s:%8s:%9s:%8s:  %s:\r\n", (std::string(e.Name) + ":").c_str(),
                  e.CQ, e.ITU, e.Cont, "50.00", "-10.00", "-1.0", e.Prefix);
    out += line;
    // The alias line drops a leading "*", so *IT9 gets the alias line "IT9;".
    std::string alias = e.Prefix[0] == '*' ? e.Prefix + 1 : e.Prefix;
    out += "    " + alias + ";\r\n";
  }
  return out;
}

// 40 entities, in this order.
inline const std::vector<Entity>& MainEntities() {
  // The order matters: tests index into lists built from it, such as IT9 at position 22, and
  // expect 40 entries.
  static const std::vector<Entity> list = {
      {"United States", "05", "08", "NA", "K"},       {"Canada", "05", "09", "NA", "VE"},
      {"Alaska", "01", "01", "NA", "KL"},             {"Hawaii", "31", "61", "OC", "KH6"},
      {"Mexico", "06", "10", "NA", "XE"},             {"Puerto Rico", "08", "11", "NA", "KP4"},
      {"Bermuda", "05", "11", "NA", "VP9"},           {"Jamaica", "08", "11", "NA", "6Y"},
      {"Falkland Islands", "13", "16", "SA", "VP8"},  {"Brazil", "11", "15", "SA", "PY"},
      {"Argentina", "13", "14", "SA", "LU"},          {"Chile", "12", "14", "SA", "CE"},
      {"Venezuela", "09", "12", "SA", "YV"},          {"Japan", "25", "45", "AS", "JA"},
      {"Asiatic Russia", "17", "30", "AS", "UA9"},    {"Israel", "20", "39", "AS", "4X"},
      {"Australia", "30", "55", "OC", "VK"},          {"New Zealand", "32", "60", "OC", "ZL"},
      {"South Africa", "38", "57", "AF", "ZS"},       {"Fed. Rep. of Germany", "14", "28", "EU", "DL"},
      {"Italy", "15", "28", "EU", "I"},               {"Sardinia", "15", "28", "EU", "IS"},
      {"Sicily", "15", "28", "EU", "*IT9"},           {"Spain", "14", "37", "EU", "EA"},
      {"Canary Islands", "33", "36", "AF", "EA8"},    {"European Russia", "16", "29", "EU", "UA"},
      {"Kaliningrad", "15", "29", "EU", "UA2"},       {"Switzerland", "14", "28", "EU", "HB"},
      {"Poland", "15", "28", "EU", "SP"},             {"Belgium", "14", "27", "EU", "ON"},
      {"England", "14", "27", "EU", "G"},             {"Scotland", "14", "27", "EU", "GM"},
      {"Sweden", "14", "18", "EU", "SM"},             {"Aland Islands", "15", "18", "EU", "OH0"},
      {"Czech Republic", "15", "28", "EU", "OK"},     {"Netherlands", "14", "27", "EU", "PA"},
      {"Ukraine", "16", "29", "EU", "UR"},            {"Hungary", "15", "28", "EU", "HA"},
      {"Asiatic Turkey", "20", "39", "AS", "TA"},     {"Kazakhstan", "17", "30", "AS", "UN"},
  };
  return list;
}

// Two or three entries of every domestic file the definitions read.
inline const std::map<std::string, std::vector<std::string>>& DomesticFiles() {
  // Each key is a file name, with its case exactly as given. Each line is one "KEY NAME" entry.
  // The entries become the domestic lists that tests check; for example, EPCUR.DOM gives a
  // two-entry list from CH to ZH.
  static const std::map<std::string, std::vector<std::string>> files = {
      {"ARRLSECT.DOM", {"CT Connecticut", "EMA Eastern_Mass", "WY Wyoming"}},
      {"IARU_HF.DOM", {"AC ARRL_HQ", "R1 Region_1", "DARC DARC_HQ"}},
      {"KCJ.DOM", {"101 Soya", "13 Tokyo", "48 Okinawa"}},
      {"HUNGARY.DOM", {"BA Baranya", "BP Budapest", "ZA Zala"}},
      {"ITALY.DOM", {"AN=Ancona", "BA Bari", "MI Milano city"}},
      {"Spain.DOM", {"A Alicante", "B Barcelona", "Z Zaragoza"}},
      {"Helvetia.DOM", {"AG Aargau", "ZH Zurich"}},
      {"ISRAEL.DOM", {"A01 Area_1", "Z99 Area_99"}},
      {"BULGARIA.DOM", {"BL Blagoevgrad", "YA Yambol"}},
      {"mia.DOM", {"MA01 Island_1", "MA99 Island_99"}},
      {"OK-OM.DOM", {"APA Praha", "ZVZ Zvolen"}},
      {"dutch.DOM", {"DR Drenthe", "ZH Zuid-Holland"}},
      {"UK160.DOM", {"AB Aberdeen", "ZE Shetland"}},
      {"UK.DOM", {"AB Aberdeen", "KW Kirkwall", "ZE Shetland"}},
      {"SAC.DOM", {"SM Sweden", "OH0 Aland", "OJ0 Market_Reef"}},
      {"arisec.dom", {"AL Alessandria", "VR Verona"}},
      {"EClist.DOM", {"DL Germany", "OE Austria", "SP Poland"}},
      {"ROMANIA.DOM", {"AB Alba", "VN Vrancea"}},
      {"EPCUR.DOM", {"CH Cherkasy", "ZH Zhytomyr"}},
      {"EPCRU.DOM", {"1 EPC001", "2 EPC002"}},
      {"RUS.DOM", {"SP St.Petersburg", "MA Moscow"}},
      {"UKRAINE.DOM", {"UR5A Kyiv", "UR5Z Zakarpattia"}},
      {"RDA.DOM", {"AB AB-01", "ZK ZK-99"}},
      {"RUS_MOL.DOM", {"01 Adygea", "92 Sevastopol"}},
      {"KDR.DOM", {"1 RK3ABC", "9 UA9XYZ"}},
      {"AC.DOM", {"AC001 UA1ABC", "AC999 UA0XYZ"}},
      {"ua9w.DOM", {"AB Abzelilovsky", "ZI Zianchurinsky"}},
      {"qk3vt.DOM", {"SP01 District_1", "LO36 District_36"}},
      {"KAZAKH.DOM", {"AA Almaty", "ZK East"}},
      {"NAURYZ.DOM", {"AN Andijon", "XR Xorazm"}},
      {"BSCI.DOM", {"BSCC Club", "TA0 Turkey"}},
      {"RCC.DOM", {"1 RCC001", "999 RCC999"}},
      {"QSOPORTAL.DOM", {"001 Member_1", "777 Member_777"}},
      {"florida.cty", {"ALA Alachua", "WAS Washington"}},
      {"georgia.cty", {"APPL Appling", "WORT Worth"}},
      {"michigan.cty", {"ALCO Alcona", "WEXF Wexford"}},
      {"minnesota.cty", {"AITK Aitkin", "YELL Yellow_Medicine"}},
      {"ohio.cty", {"ADAM Adams", "WYAN Wyandot"}},
      {"WFF.DOM", {"UAFF-001 Park_1", "UAFF-999 Park_999"}},
  };
  return files;
}

class CatalogueTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp replaces the six X characters in place, so afterwards tmpl holds the created
    // directory's path. If it fails, the ASSERT ends SetUp and the test.
    char tmpl[] = "/tmp/quorva-catalogue-XXXXXX";
    ASSERT_NE(::mkdtemp(tmpl), nullptr);
    dir_ = tmpl;
    // The previous start directory is saved so that TearDown can put it back. Every file below is
    // written relative to the new one.
    savedStartDir_ = StartDir();
    SetStartDir(dir_);
    Write("CTY.DAT", CtyLines(MainEntities()));
    Write("P-150-C.DAT", CtyLines({{"European Russia", "16", "29", "EU", "UA"},
                                   {"Asiatic Russia", "17", "30", "AS", "UA9"},
                                   {"Moscow", "16", "29", "EU", "UA3"},
                                   {"Germany", "14", "28", "EU", "DL"}}));
    Write("cty_rus.dat", CtyLines({{"Saint Petersburg", "16", "29", "EU", "SP"},
                                   {"Moscow City", "16", "29", "EU", "MA"},
                                   {"Novosibirsk", "18", "31", "AS", "NS"}}));
    // Both points files get the same table.
    Write("points.rus", SevenBySeven());
    Write("points.r0", SevenBySeven());
    for (const auto& [file, lines] : DomesticFiles()) WriteDomestic(file, lines);
    // The default own station. SelectFor and SelectAs overwrite these fields, while Select alone
    // uses whatever the test set last. State is left at its default.
    session.StationCFG.Call = "DL1ABC";
    session.StationCFG.Country = "DL";
    session.StationCFG.Cont = "EU";
  }

  void TearDown() override {
    SetStartDir(savedStartDir_);
    // With an error_code, a failure to delete leaves the directory behind instead of throwing out
    // of TearDown.
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }

  // Writes a UTF-8 text in Windows-1251 into the start directory.
  void Write(const std::string& name, const std::string& text) {
    // If the write fails, ASSERT_TRUE fails the test and returns from this helper only.
    ASSERT_TRUE(WriteFileAtomically(JoinPath(dir_, name), Utf8ToCp1251(text)));
  }
  // std::filesystem::remove returns false for a missing file and throws for other errors.
  void Remove(const std::string& name) { std::filesystem::remove(JoinPath(dir_, name)); }

  // Seven lines holding 1 to 7.
  static std::string SevenBySeven() {
    std::string s;
    // The doubled blank between 2 and 3 puts a run of whitespace into every line.
    for (int i = 0; i < 7; ++i) s += "1 2  3 4 5 6 7\r\n";
    return s;
  }

  // Domestic file lines "KEY NAME".
  void WriteDomestic(const std::string& name, const std::vector<std::string>& lines) {
    std::string text;
    // Each line ends with CRLF, like every other file the fixture writes.
    for (const std::string& l : lines) text += l + "\r\n";
    Write(name, text);
  }

  // Only whether the selection succeeded is kept; the rest of SetContest's result is dropped.
  bool Select(std::string_view name) { return SetContest(session, name).Selected; }
  // Selects with the own station set up first.
  bool SelectAs(std::string_view name, const char* country, const char* cont = "EU", const char* state = "",
                const char* call = "XX1ABC") {
    // All four station fields are set, state and call included, so nothing carries over from a
    // previous selection.
    session.StationCFG.Country = country;
    session.StationCFG.Cont = cont;
    session.StationCFG.State = state;
    session.StationCFG.Call = call;
    return Select(name);
  }
  // CurrentContest is dereferenced without a check, so call this only after a selection succeeded.
  const TContest& Contest() const { return *session.CurrentContest; }

  static std::vector<std::string> Names(const TMultArray& list) {
    // Copies the names in list order, so they can be compared as a whole vector.
    std::vector<std::string> out;
    for (const TMultData& m : list) out.push_back(m.Name);
    return out;
  }
  static std::vector<std::string> Countries(const CountryList& list) {
    // Prefixes in list order, one per country.
    std::vector<std::string> out;
    for (const TCountry& c : list.Countries) out.push_back(c.Prefix);
    return out;
  }

  ContestSession session;
  std::string dir_;

 private:
  std::string savedStartDir_;
};

// The separator goes only between items: an empty vector gives "", and one item gives that item
// alone. With the default blank, this builds the Modes and Bands strings the tables compare.
inline std::string Join(const std::vector<std::string>& v, const char* sep = " ") {
  std::string out;
  for (const std::string& s : v) {
    if (!out.empty()) out += sep;
    out += s;
  }
  return out;
}

}  // namespace quorva::test
