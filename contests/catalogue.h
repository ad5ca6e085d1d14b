/*
 * Declares one setup function per contest, grouped by kind of contest, plus the name of the portal
 * contest's member file. Every setup has the same signature, taking a DefinitionContext and a
 * DefinitionArg and returning bool, so any of them fits one function-pointer type.
 */
#pragma once
// The contest definitions, one per contest. Each makes a new current contest in
// the context's state and builds its lists; false (with the reason in the
// context) when it could not.
#include "contests/contest_definition.h"

namespace quorva {

// The portal contest's member list is named after the portal.
inline constexpr std::string_view kPortalDomesticFile = "QSOPORTAL.DOM";

// World-wide DX contests.
bool SetupCQWW(DefinitionContext& c, const DefinitionArg& a);
// WPX and WPXRTTY have separate entry points; a change to one is made in that definition alone.
bool SetupWPX(DefinitionContext& c, const DefinitionArg& a);
bool SetupCQ160(DefinitionContext& c, const DefinitionArg& a);
bool SetupARRLDX(DefinitionContext& c, const DefinitionArg& a);
bool SetupARRL10(DefinitionContext& c, const DefinitionArg& a);
bool SetupARRL160(DefinitionContext& c, const DefinitionArg& a);
bool SetupIARUHF(DefinitionContext& c, const DefinitionArg& a);
bool SetupAllAsian(DefinitionContext& c, const DefinitionArg& a);
bool SetupOceania(DefinitionContext& c, const DefinitionArg& a);
bool SetupJIDX(DefinitionContext& c, const DefinitionArg& a);
bool SetupKCJ(DefinitionContext& c, const DefinitionArg& a);
bool SetupIOTA(DefinitionContext& c, const DefinitionArg& a);
bool SetupWAE(DefinitionContext& c, const DefinitionArg& a);
bool SetupEUHFChamp(DefinitionContext& c, const DefinitionArg& a);
bool SetupGACW(DefinitionContext& c, const DefinitionArg& a);
bool SetupPellosiMemorial(DefinitionContext& c, const DefinitionArg& a);
bool SetupVeviZozidi(DefinitionContext& c, const DefinitionArg& a);
bool SetupHFStars(DefinitionContext& c, const DefinitionArg& a);
bool SetupOldNewYear(DefinitionContext& c, const DefinitionArg& a);
bool SetupTOEC(DefinitionContext& c, const DefinitionArg& a);

// National DX contests.
bool SetupDARC10(DefinitionContext& c, const DefinitionArg& a);
// The old and current HADX definitions are separate functions that sit side by side.
bool SetupHADXOld(DefinitionContext& c, const DefinitionArg& a);
bool SetupHADX(DefinitionContext& c, const DefinitionArg& a);
bool SetupCroatianCW(DefinitionContext& c, const DefinitionArg& a);
bool SetupARIDX(DefinitionContext& c, const DefinitionArg& a);
bool SetupCQMM(DefinitionContext& c, const DefinitionArg& a);
bool SetupKingOfSpain(DefinitionContext& c, const DefinitionArg& a);
bool SetupHelvetia(DefinitionContext& c, const DefinitionArg& a);
bool SetupHolyland(DefinitionContext& c, const DefinitionArg& a);
bool SetupLZDX(DefinitionContext& c, const DefinitionArg& a);
bool SetupMIA(DefinitionContext& c, const DefinitionArg& a);
bool SetupOKOM(DefinitionContext& c, const DefinitionArg& a);
bool SetupPACC(DefinitionContext& c, const DefinitionArg& a);
bool SetupREF(DefinitionContext& c, const DefinitionArg& a);
bool SetupRSGB160(DefinitionContext& c, const DefinitionArg& a);
bool SetupRSGB2128(DefinitionContext& c, const DefinitionArg& a);
bool SetupSAC(DefinitionContext& c, const DefinitionArg& a);
bool SetupSezioni(DefinitionContext& c, const DefinitionArg& a);
bool SetupSPDX(DefinitionContext& c, const DefinitionArg& a);
bool SetupUBADX(DefinitionContext& c, const DefinitionArg& a);
bool SetupUKDX(DefinitionContext& c, const DefinitionArg& a);
bool SetupVenezuela(DefinitionContext& c, const DefinitionArg& a);
bool SetupWAG(DefinitionContext& c, const DefinitionArg& a);
bool SetupYODX(DefinitionContext& c, const DefinitionArg& a);
bool SetupYUDX(DefinitionContext& c, const DefinitionArg& a);

// RTTY and digital contests.
bool SetupARRLRTTY(DefinitionContext& c, const DefinitionArg& a);
bool SetupAnatolian(DefinitionContext& c, const DefinitionArg& a);
bool SetupBARTGSprint(DefinitionContext& c, const DefinitionArg& a);
bool SetupDARCCorona(DefinitionContext& c, const DefinitionArg& a);
bool SetupCQRJRTTY(DefinitionContext& c, const DefinitionArg& a);
bool SetupDLDXRTTY(DefinitionContext& c, const DefinitionArg& a);
bool SetupEARTTY(DefinitionContext& c, const DefinitionArg& a);
bool SetupEPCUkraine(DefinitionContext& c, const DefinitionArg& a);
bool SetupEPCRussia(DefinitionContext& c, const DefinitionArg& a);
bool SetupJARTS(DefinitionContext& c, const DefinitionArg& a);
bool SetupMakrothen(DefinitionContext& c, const DefinitionArg& a);
bool SetupOKRTTY(DefinitionContext& c, const DefinitionArg& a);
bool SetupRusPSK(DefinitionContext& c, const DefinitionArg& a);
bool SetupRusRTTY(DefinitionContext& c, const DefinitionArg& a);
bool SetupSARTG(DefinitionContext& c, const DefinitionArg& a);
bool SetupSCCRTTY(DefinitionContext& c, const DefinitionArg& a);
bool SetupSPDXRTTY(DefinitionContext& c, const DefinitionArg& a);
bool SetupTARAGridDip(DefinitionContext& c, const DefinitionArg& a);
bool SetupUkrRTTYChamp(DefinitionContext& c, const DefinitionArg& a);
bool SetupKarde(DefinitionContext& c, const DefinitionArg& a);
bool SetupWAERTTY(DefinitionContext& c, const DefinitionArg& a);
bool SetupWPXRTTY(DefinitionContext& c, const DefinitionArg& a);

// Russian championships and cups.
bool SetupRusChampCup(DefinitionContext& c, const DefinitionArg& a);
bool SetupRusChamp(DefinitionContext& c, const DefinitionArg& a);
bool SetupRusCup(DefinitionContext& c, const DefinitionArg& a);
bool SetupR0Champ(DefinitionContext& c, const DefinitionArg& a);
bool SetupR0Open(DefinitionContext& c, const DefinitionArg& a);
bool SetupAsiaChamp(DefinitionContext& c, const DefinitionArg& a);
bool SetupOZChR(DefinitionContext& c, const DefinitionArg& a);
bool SetupCQM(DefinitionContext& c, const DefinitionArg& a);
bool SetupTembrikCup(DefinitionContext& c, const DefinitionArg& a);
bool SetupRDXC(DefinitionContext& c, const DefinitionArg& a);
bool SetupRDA(DefinitionContext& c, const DefinitionArg& a);
bool SetupSouthDistrictCup(DefinitionContext& c, const DefinitionArg& a);
bool SetupUralCup(DefinitionContext& c, const DefinitionArg& a);
bool SetupRusYouth(DefinitionContext& c, const DefinitionArg& a);
bool SetupQVJN(DefinitionContext& c, const DefinitionArg& a);

// Regional, club and memorial contests of Russia, Ukraine and Asia.
bool SetupKDRWeek(DefinitionContext& c, const DefinitionArg& a);
bool SetupPolarArctic(DefinitionContext& c, const DefinitionArg& a);
bool SetupPolarSprint(DefinitionContext& c, const DefinitionArg& a);
bool SetupQM8FLMemorial(DefinitionContext& c, const DefinitionArg& a);
bool SetupVolgaChamp(DefinitionContext& c, const DefinitionArg& a);
// Its member list takes its name from kPortalDomesticFile above.
bool SetupPortalContest(DefinitionContext& c, const DefinitionArg& a);
bool SetupRusYLOM(DefinitionContext& c, const DefinitionArg& a);
bool SetupStPeteCup(DefinitionContext& c, const DefinitionArg& a);
bool SetupQK3VTCup(DefinitionContext& c, const DefinitionArg& a);
bool SetupUA2QP(DefinitionContext& c, const DefinitionArg& a);
bool SetupUA3R(DefinitionContext& c, const DefinitionArg& a);
bool SetupUA3RSprint(DefinitionContext& c, const DefinitionArg& a);
bool SetupUA4N(DefinitionContext& c, const DefinitionArg& a);
bool SetupHurnalMemorial(DefinitionContext& c, const DefinitionArg& a);
bool SetupUkrChamp(DefinitionContext& c, const DefinitionArg& a);
bool SetupUkrCupLP(DefinitionContext& c, const DefinitionArg& a);
bool SetupUDXC(DefinitionContext& c, const DefinitionArg& a);
bool SetupUNDX(DefinitionContext& c, const DefinitionArg& a);
bool SetupNauryz(DefinitionContext& c, const DefinitionArg& a);
bool SetupBlackSeaCup(DefinitionContext& c, const DefinitionArg& a);
bool SetupRCC(DefinitionContext& c, const DefinitionArg& a);

// North American QSO parties.
bool SetupFloridaQP(DefinitionContext& c, const DefinitionArg& a);
bool SetupGeorgiaQP(DefinitionContext& c, const DefinitionArg& a);
bool SetupMichiganQP(DefinitionContext& c, const DefinitionArg& a);
bool SetupMinnesotaQP(DefinitionContext& c, const DefinitionArg& a);
bool SetupNAQP(DefinitionContext& c, const DefinitionArg& a);
bool SetupOhioQP(DefinitionContext& c, const DefinitionArg& a);
bool SetupRACWinter(DefinitionContext& c, const DefinitionArg& a);

// VHF contests and field days.
bool SetupCQVHF(DefinitionContext& c, const DefinitionArg& a);
bool SetupIARUFieldday(DefinitionContext& c, const DefinitionArg& a);
bool SetupUBAFieldday(DefinitionContext& c, const DefinitionArg& a);
bool SetupVHFFieldDay(DefinitionContext& c, const DefinitionArg& a);
bool SetupVHFChampFO(DefinitionContext& c, const DefinitionArg& a);
bool SetupWFF(DefinitionContext& c, const DefinitionArg& a);

// Custom contests and DXpedition mode.
bool SetupCustomHF(DefinitionContext& c, const DefinitionArg& a);
bool SetupCustomVHF(DefinitionContext& c, const DefinitionArg& a);
bool SetupCustomHFDigi(DefinitionContext& c, const DefinitionArg& a);
bool SetupCustomVHFDigi(DefinitionContext& c, const DefinitionArg& a);
bool SetupDXpedition(DefinitionContext& c, const DefinitionArg& a);

}  // namespace quorva
