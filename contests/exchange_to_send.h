#pragma once
// The exchange the station sends in its next contact: a serial number, a fixed
// exchange from the station settings, or both in the contest's layout. In a
// team most serial contests take their next serial from the server instead.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scoring_context.h"

namespace quorva {

// band: the band shown in the entry window (per-band serials). connected: the
// station is connected to the team server; then a contest that takes its
// serial from the server calls NetRequestSerial and returns an empty text (the
// answer arrives through SetSentExchange). Never fails: a last exchange that a
// rule cannot read counts as no previous serial.
std::string GetSentExchange(const ScoringContext& c, const std::string& band, bool connected,
                            const std::function<void()>& NetRequestSerial);

// Whether the contest takes the serial this station sends from the team
// server: its row asks the server while connected. A contest that sends a
// zone or a fixed text, or sends it on the home side, never does.
bool TakesSerialFromServer(const ScoringContext& c, const std::string& band);

// The exchange a station connected to the team server sends of its own (its
// own next serial) where the contest takes its serial from the server and the
// server's answer does not come; nothing where the contest does not ask the
// server.
std::optional<std::string> OwnExchangeWhereTheServerIsAsked(const ScoringContext& c, const std::string& band);

// The exchange to send for a serial the team server handed out, in the
// contest's layout (the station's state around it where the contest sends
// both); nothing where the contest does not take its serial from the server.
std::optional<std::string> ExchangeOfServerSerial(const ScoringContext& c, const std::string& band,
                                                  std::string_view serial);

// Whether the contest (by its Name) has an exchange to send beside the report.
bool SendsExchange(std::string_view name);

// The station settings the contest's sent exchange lacks: each empty one
// that, filled in, gives an exchange where the station sends none now, by
// the names of the station settings window ("CQ zone", "User exchange").
std::vector<std::string_view> LackingExchangeSettings(const TContest& contest, const TStationCFG& station);

// "Check the station settings (CQ zone)." with the settings the sent
// exchange lacks, or without them when none would fill it; translated.
std::string CheckStationSettingsText(const TContest& contest, const TStationCFG& station);

}  // namespace quorva
