/*
 * Fixed lists of region and entity abbreviations, as constexpr string_view arrays whose lengths
 * std::to_array deduces from the entries, for contest definitions to build multiplier lists from.
 * The static_asserts at the end pin each count, so adding or dropping an entry without updating
 * its assert fails to compile. The include brings kMultDot along with the lists.
 */
#pragma once
// The constant lists that contest definitions build multiplier lists from.
#include <array>
#include <string_view>

#include "engine/rule_text.h"  // kMultDot

namespace quorva {

// 51 entries: the states plus DC. The order is not alphabetical (AR before AZ, IN before IL), so a
// lookup must scan rather than binary-search.
inline constexpr auto USStates = std::to_array<std::string_view>({
    "AL", "AK", "AR", "AZ", "CA", "CO", "CT", "DC", "DE", "FL", "GA", "HI", "IA", "ID", "IN", "IL", "KS",
    "KY", "LA", "MA", "MD", "ME", "MI", "MN", "MO", "MS", "MT", "NC", "ND", "NE", "NH", "NJ", "NM", "NV",
    "NY", "OH", "OK", "OR", "PA", "RI", "SC", "SD", "TN", "TX", "UT", "VA", "VT", "WA", "WI", "WV", "WY"});

// Prince Edward Island is the only three-letter entry here.
inline constexpr auto VEProvinces = std::to_array<std::string_view>({
    "NB", "NS", "QC", "ON", "MB", "SK", "AB", "BC", "NT", "NF", "LB", "YT", "PEI", "NU"});

// As VEProvinces, with "PE" for Prince Edward Island.
inline constexpr auto VEProvinces2 = std::to_array<std::string_view>({
    "NB", "NS", "QC", "ON", "MB", "SK", "AB", "BC", "NT", "NF", "LB", "YT", "PE", "NU"});

// Mexico City is DEF: the 10-metre contest's rule rewrites a received DF so.
inline constexpr auto XEStates = std::to_array<std::string_view>({
    "AGS", "BAC", "BCS", "CAM", "CHI", "CHH", "COA", "COL", "DEF", "DGO", "EMX", "GTO", "GRO", "HGO", "JAL", "MIC",
    "MOR", "NAY", "NLE", "OAX", "PUE", "QRO", "QUI", "SLP", "SIN", "SON", "TAB", "TAM", "TLX", "VER", "YUC", "ZAC"});

inline constexpr auto HACounties = std::to_array<std::string_view>({
    "GY", "VA", "ZA", "KO", "VE", "BA", "SO", "TO", "FE", "BP", "HE", "NG", "PE", "SZ", "BE", "BN", "CS", "BO", "HA", "SA"});

inline constexpr auto ONProvinces = std::to_array<std::string_view>({
    "AN", "BW", "HT", "LB", "LG", "NM", "LU", "OV", "VB", "WV", "BR"});

// Every entry is a single letter.
inline constexpr auto SPProvinces = std::to_array<std::string_view>({
    "B", "C", "D", "F", "G", "R", "J", "K", "L", "M", "O", "P", "S", "U", "W", "Z"});

// 92 entries; FJ also appears in FrenchOverseas, which is harmless because the lists are separate.
inline constexpr auto RusOblasts = std::to_array<std::string_view>({
    "SP", "LO", "KL", "AR", "NO", "VO", "NV", "PS", "MU", "KA", "MA", "MO", "OR", "LP", "TV", "SM", "YR", "KS", "TL",
    "VR", "TB", "RA", "NN", "IV", "VL", "KU", "KG", "BR", "BO", "VG", "SA", "PE", "SR", "UL", "KI", "TA", "MR", "MD",
    "UD", "CU", "KR", "KC", "ST", "KM", "SO", "RO", "CN", "IN", "AO", "DA", "KB", "AD", "UO", "AB", "CB", "SV", "PM",
    "KP", "TO", "HM", "YN", "TN", "OM", "NS", "KN", "OB", "KE", "BA", "KO", "AL", "GA", "KK", "TM", "HK", "EA", "SL",
    "EV", "MG", "AM", "CK", "PK", "BU", "YA", "IR", "CT", "HA", "KY", "TU", "KT", "AN", "FJ", "MV"});

inline constexpr auto FrenchOverseas = std::to_array<std::string_view>({
    "FG", "FH", "FJ", "FK", "FM", "FO", "FP", "FR", "FS", "FT", "FW", "FY", "TO"});

// Six entries.
inline constexpr auto Continents = std::to_array<std::string_view>({"AF", "AS", "EU", "NA", "OC", "SA"});

// Each count must change together with its list.
static_assert(USStates.size() == 51);
static_assert(VEProvinces.size() == 14);
static_assert(VEProvinces2.size() == 14);
static_assert(XEStates.size() == 32);
static_assert(HACounties.size() == 20);
static_assert(ONProvinces.size() == 11);
static_assert(SPProvinces.size() == 16);
static_assert(RusOblasts.size() == 92);
static_assert(FrenchOverseas.size() == 13);
static_assert(Continents.size() == 6);

}  // namespace quorva
