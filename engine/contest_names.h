/*
 * Holds every contest name as an inline constexpr string_view over a string literal, so one
 * definition serves all translation units and the views never dangle. string_view equality is
 * byte-exact: a change of case, blank, punctuation or a look-alike letter makes a different
 * string. The static_assert at the end checks the relation between the portal constants at compile
 * time.
 */
#pragma once
// Every contest name of the program, spelled once: the Names that the contest
// definitions store (the key of every per-contest rule) and the selection names
// of "Contests.dorvik". Most selection names equal the Name they select; the
// few that do not are marked below. UTF-8.
#include <string_view>

namespace quorva {

// World-wide DX contests.
inline constexpr std::string_view kCqWwDxCw = "CQ WW DX Contest (CW)";
// The mode in parentheses is part of the string, so each mode of a contest is its own name.
inline constexpr std::string_view kCqWwDxSsb = "CQ WW DX Contest (SSB)";
inline constexpr std::string_view kCqWpxSsb = "CQ WW WPX Contest (SSB)";
inline constexpr std::string_view kCqWpxCw = "CQ WW WPX Contest (CW)";
// "contest" is lower case here, while kCqWwDxCw has "Contest".
inline constexpr std::string_view kCq160Cw = "CQ WW 160m DX contest (CW)";
inline constexpr std::string_view kCq160Ssb = "CQ WW 160m DX contest (SSB)";
inline constexpr std::string_view kArrlDxCw = "ARRL International DX Contest (CW)";
inline constexpr std::string_view kArrlDxSsb = "ARRL International DX Contest (SSB)";
inline constexpr std::string_view kArrl10 = "ARRL 10 meter Contest";
// "Meter" is capitalized here and "meter" is lower case in kArrl10.
inline constexpr std::string_view kArrl160 = "ARRL 160 Meter Contest";
inline constexpr std::string_view kIaruHf = "IARU HF World Championship";
inline constexpr std::string_view kAllAsianSsb = "All Asian DX Contest (SSB)";
inline constexpr std::string_view kAllAsianCw = "All Asian DX Contest (CW)";
inline constexpr std::string_view kOceaniaSsb = "Oceania DX Contest (SSB)";
inline constexpr std::string_view kOceaniaCw = "Oceania DX Contest (CW)";
// These are three distinct strings: the name without a mode never compares equal to the ones
// ending in "(HF CW)" and "(PHONE)".
inline constexpr std::string_view kJidx = "Japan International DX Contest";
inline constexpr std::string_view kJidxHfCw = "Japan International DX Contest (HF CW)";
inline constexpr std::string_view kJidxPhone = "Japan International DX Contest (PHONE)";
inline constexpr std::string_view kKcj = "KCJ Contest";
inline constexpr std::string_view kIota = "IOTA Contest";
// kWaeSsb and kWaeCw share one row in the restriction table of contest_restriction.cpp; kWaeRtty
// is not in that table.
inline constexpr std::string_view kWaeSsb = "WAE DX Contest (SSB)";
inline constexpr std::string_view kWaeCw = "WAE DX Contest (CW)";
inline constexpr std::string_view kEuHfChamp = "European HF Championship";
inline constexpr std::string_view kGacw = "GACW CW DX Contest";
inline constexpr std::string_view kPellosiMemorial = "Pellosi Memorial Contest HF";
inline constexpr std::string_view kVeviZozidi = "Vevi Zozidi Topband Distance Challenge";
inline constexpr std::string_view kHfStars = "HF stars";
inline constexpr std::string_view kOldNewYear = "Old New Year Contest";
inline constexpr std::string_view kToec = "TOEC WW Grid Contest";

// National DX contests.
inline constexpr std::string_view kDarc10 = "DARC 10m-Contest";
// "-old" follows without a blank; kHaDx is a separate string.
inline constexpr std::string_view kHaDxOld = "Hungarian DX Contest-old";
inline constexpr std::string_view kHaDx = "Hungarian DX Contest";
inline constexpr std::string_view kCroatianCw = "Croatian CW Contest";
inline constexpr std::string_view kAriDx = "ARI International DX Contest";
inline constexpr std::string_view kCqmm = "CQ Manchester Mineira DX Contest";
inline constexpr std::string_view kKingOfSpainCw = "King of Spain Contest (CW)";
inline constexpr std::string_view kKingOfSpainSsb = "King of Spain Contest (SSB)";
inline constexpr std::string_view kHelvetia = "Helvetia contest";
inline constexpr std::string_view kHolyland = "HOLYLAND DX Contest";
inline constexpr std::string_view kLzDx = "LZ DX Contest";
inline constexpr std::string_view kMia = "MIA Contest";
// Only the CW name exists, and the restriction table keys its row on it.
inline constexpr std::string_view kOkOmDx = "OK/OM DX Contest (CW)";
inline constexpr std::string_view kPacc = "Dutch PACC Contest";
// The words after the parenthesis are part of the name too.
inline constexpr std::string_view kRefCw = "REF contest (CW) Non France station";
inline constexpr std::string_view kRefSsb = "REF contest (SSB) Non France station";
// "1.8MHz" has no blank, while kRsgb2128 writes "21/28 MHz" with one.
inline constexpr std::string_view kRsgb160 = "RSGB 1.8MHz Contest";
inline constexpr std::string_view kRsgb2128 = "RSGB 21/28 MHz Contest";
// kSacCw and kSacSsb share the restriction row that checks the domestic list.
inline constexpr std::string_view kSacCw = "Scandinavian Activity Contest (CW)";
inline constexpr std::string_view kSacSsb = "Scandinavian Activity Contest (SSB)";
inline constexpr std::string_view kSezioni = "Contest Sezioni";
inline constexpr std::string_view kSpDx = "SP DX Contest";
inline constexpr std::string_view kUbaDxCw = "UBA DX Contest (CW)";
inline constexpr std::string_view kUbaDxSsb = "UBA DX Contest (SSB)";
inline constexpr std::string_view kUkDxCw = "UK DX Contest (CW)";
inline constexpr std::string_view kUkDxSsb = "UK DX Contest (SSB)";
inline constexpr std::string_view kUkDxRtty = "UK DX Contest (RTTY)";
inline constexpr std::string_view kVenezuela = "Venezuelan Independence Contest";
// Selection name only: selects kVenezuela.
inline constexpr std::string_view kVenezuelaSsb = "Venezuelan Independence Contest (SSB)";
// Has its own restriction row: at least one side of the contact must be DL.
inline constexpr std::string_view kWag = "Worked All Germany Contest";
inline constexpr std::string_view kYoDx = "YO DX HF Contest";
inline constexpr std::string_view kYuDx = "YU DX Contest";

// RTTY and digital contests.
inline constexpr std::string_view kArrlRtty = "ARRL RTTY Round-Up Contest";
inline constexpr std::string_view kAnatolianRtty = "Anatolian WW RTTY Contest";
inline constexpr std::string_view kAnatolianPsk = "Anatolian ATA PSK31 Contest";
inline constexpr std::string_view kBartgSprint = "BARTG Sprint Contest";
// "10 m" has a blank here, unlike "10m" in kDarc10.
inline constexpr std::string_view kDarcCorona = "DARC 10 m Digital Contest Corona";
inline constexpr std::string_view kCqRjRtty = "CQ/RJ WW RTTY DX Contest";
inline constexpr std::string_view kDlDxRtty = "DL-DX RTTY Contest";
inline constexpr std::string_view kEaRtty = "EA WW RTTY Contest";
inline constexpr std::string_view kEpcUkraine = "EPC Ukraine DX Contest";
inline constexpr std::string_view kEpcRussia = "EPC Russia DX Contest";
inline constexpr std::string_view kJarts = "JARTS WW RTTY Contest";
inline constexpr std::string_view kMakrothen = "Makrothen Contest";
inline constexpr std::string_view kOkRtty = "OK DX RTTY Contest";
inline constexpr std::string_view kRusPsk = "Russian PSK DX Contest";
inline constexpr std::string_view kRusRtty = "Russian RTTY WW Contest";
inline constexpr std::string_view kSartg = "SARTG WW RTTY Contest";
inline constexpr std::string_view kSccRtty = "SCC RTTY Championship";
inline constexpr std::string_view kSpDxRtty = "SP DX RTTY Contest";
inline constexpr std::string_view kTaraGridDip = "TARA Grid Dip";
inline constexpr std::string_view kUkrRttyChamp = "Ukrainian RTTY Championship";
inline constexpr std::string_view kKarde = "KARDE RTTY WW Contest";
inline constexpr std::string_view kWaeRtty = "WAE DX Contest (RTTY)";
inline constexpr std::string_view kWpxRtty = "CQ WW RTTY WPX Contest";

// Russian championships and cups.
inline constexpr std::string_view kRusChampCupCw = "Чемпионат/Кубок России телеграфом";
// Cyrillic letters take two bytes each in UTF-8 but one in CP1251, so the byte sizes of these
// names differ from their character counts.
inline constexpr std::string_view kRusChampCupSsb = "Чемпионат/Кубок России телефоном";
// kRusChampCupCw, kRusChampCw and kRusCupCw are three distinct strings, as are the three telephone
// names.
inline constexpr std::string_view kRusChampCw = "Чемпионат России телеграфом";
inline constexpr std::string_view kRusChampSsb = "Чемпионат России телефоном";
inline constexpr std::string_view kRusCupCw = "Кубок России телеграфом";
inline constexpr std::string_view kRusCupSsb = "Кубок России телефоном";
inline constexpr std::string_view kRusCupDigi = "Кубок СРР по цифровым видам связи";
// This name has 45 characters, inside the 50 allowed for a Name, but 85 UTF-8 bytes: 40 Cyrillic
// letters at two bytes each plus 5 blanks. CpLength counts 45, and CP1251 takes 45 bytes.
inline constexpr std::string_view kR0Champ = "Чемпионат Восточной Сибири и Дальнего Востока";
// The quotes are plain ASCII double quotes.
inline constexpr std::string_view kR0Open = "Открытый Чемпионат \"нулевого\" района";
inline constexpr std::string_view kAsiaChamp = "Чемпионат Азии";
// Selection names only: both select kAsiaChamp (some rules still name them).
inline constexpr std::string_view kAsiaChampCw = "Чемпионат Азии телеграфом";
inline constexpr std::string_view kAsiaChampSsb = "Чемпионат Азии телефоном";
inline constexpr std::string_view kOzChR = "Очно-заочный ЧР (очники)";
inline constexpr std::string_view kCqM = "CQ-M International DX Contest";
inline constexpr std::string_view kTembrikCup = "Tembrik's Cup";
inline constexpr std::string_view kRdxc = "Russian DX contest";
inline constexpr std::string_view kRda = "RDA contest";
inline constexpr std::string_view kSouthDistrictCup = "Конкурс РЧЦ ЮФО";
inline constexpr std::string_view kUralCup = "Ural Cup";
// The last letter is the Latin "e" (U+0065), as stored in existing logs.
inline constexpr std::string_view kRusYouth = "Первенство РФ (молодежноe)";
inline constexpr std::string_view kQvjn = "QVJN";

// Regional, club and memorial contests of Russia, Ukraine and Asia.
inline constexpr std::string_view kKdrWeek = "Неделя активности клуба KDR";
inline constexpr std::string_view kPolarRadist = "Полярный радист";
inline constexpr std::string_view kArcticCup = "Кубок Арктики";
inline constexpr std::string_view kPolarSprint = "Весенний Полярный спринт";
inline constexpr std::string_view kQm8flMemorial = "QM8FL Memorial";
inline constexpr std::string_view kVolgaChamp = "Открытый чемпионат Поволжья";
// The portal contest: its Name (and selection name) is the prefix, a blank and
// the portal's name; the portal's name alone is its Cabrillo name.
inline constexpr std::string_view kPortalName = "QSOPORTAL.RU";
// Changing kPortalName or this prefix alone breaks the static_assert below, since this string must
// end with a blank followed by kPortalName.
inline constexpr std::string_view kPortalContest = "Соревнования портала QSOPORTAL.RU";
inline constexpr std::string_view kRusYlOm = "Russian YL/OM Contest";
inline constexpr std::string_view kStPeteCup = "St. Petersburg Cup";
inline constexpr std::string_view kQk3vtCup = "QK3VT Cup";
inline constexpr std::string_view kUa2Qp = "UA2 QSO Party";
inline constexpr std::string_view kUa3r = "UA3R Contest";
inline constexpr std::string_view kUa3rSprint = "UA3R Autumn Sprint";
inline constexpr std::string_view kUa4n = "UA4N Contest";
inline constexpr std::string_view kHurnalMemorial = "Hurnal memorial";
// The three Ukrainian championship names differ only in their last word.
inline constexpr std::string_view kUkrChampCw = "Чемпионат Украины телеграфом";
inline constexpr std::string_view kUkrChampSsb = "Чемпионат Украины телефоном";
inline constexpr std::string_view kUkrChampRtty = "Чемпионат Украины RTTY";
inline constexpr std::string_view kUkrCupLp = "Кубок Украины LP CW";
inline constexpr std::string_view kUdxc = "Ukrainian DX Contest";
inline constexpr std::string_view kUnDx = "UN DX Contest";
inline constexpr std::string_view kNauryz = "NAURYZ DX Contest";
inline constexpr std::string_view kBlackSeaCup = "Black Sea Cup International";
inline constexpr std::string_view kRcc = "RCC contest";

// North American QSO parties.
inline constexpr std::string_view kFloridaQp = "Florida QSO Party";
inline constexpr std::string_view kGeorgiaQp = "Georgia QSO Party";
inline constexpr std::string_view kMichiganQp = "Michigan QSO Party";
inline constexpr std::string_view kMinnesotaQp = "Minnesota QSO Party";
inline constexpr std::string_view kNaqpCw = "North American QSO Party (CW)";
inline constexpr std::string_view kNaqpSsb = "North American QSO Party (SSB)";
inline constexpr std::string_view kNaqpRtty = "North American QSO Party (RTTY)";
inline constexpr std::string_view kOhioQp = "Ohio QSO Party";
inline constexpr std::string_view kRacWinter = "RAC Canada Winter Contest";

// VHF contests and field days.
inline constexpr std::string_view kCqVhf = "CQ WW VHF Contest";
// "Fieldday" is one word in both the IARU and the UBA names.
inline constexpr std::string_view kIaruFielddaySsb = "IARU Region 1 Fieldday (SSB)";
inline constexpr std::string_view kIaruFielddayCw = "IARU Region 1 Fieldday (CW)";
inline constexpr std::string_view kUbaFielddaySsb = "UBA Fieldday (SSB)";
inline constexpr std::string_view kUbaFielddayCw = "UBA Fieldday (CW)";
// The capitals are Cyrillic letters, so a spelling with ASCII look-alikes would be a different
// string.
inline constexpr std::string_view kVhfFieldDay = "Полевой День УКВ";
inline constexpr std::string_view kVhfChampFo = "УКВ чемпионат ФО";
inline constexpr std::string_view kWff = "WFF GreenDay";

// Custom contests and DXpedition mode.
inline constexpr std::string_view kCustomHf = "Custom contest";
// The suffixes " VHF" and " (digital)" combine with kCustomHf to give four distinct custom names.
inline constexpr std::string_view kCustomVhf = "Custom contest VHF";
inline constexpr std::string_view kCustomHfDigi = "Custom contest (digital)";
inline constexpr std::string_view kCustomVhfDigi = "Custom contest VHF (digital)";
inline constexpr std::string_view kDxpedition = "DXpedition mode";

// ends_with needs C++20. The prefix is the whole name minus the length of the portal name, and its
// last character must be the blank, so a prefix without the separating blank fails to compile.
static_assert(kPortalContest.ends_with(kPortalName) &&
              kPortalContest.substr(0, kPortalContest.size() - kPortalName.size()).ends_with(" "));

}  // namespace quorva
