#pragma once
// The band-map program: shows the spots along the band, takes new spots, asks
// the logger for the status of a spot and tells it which spot was chosen.
#include <cstdint>
#include <functional>
#include <string>

#include "platform/outside_program.h"

namespace quorva {

struct BandMapSpot {
  std::string Call;
  int32_t BandIndex = 0;  // 0 "160m" ... 9 "6m"
  int32_t ModeIndex = 0;  // 0 "CW", 1 "SSB", 2 "RTTY", 3 "SSTV", 4 "---", 5 "SAT", 6 "WRON"
  int32_t Status = 0;     // 0 normal, 1 new multiplier, 2 dupe
};

class BandMap : public OutsideProgram {
 public:
  // Whether the program is running; asked once after connecting, the answer is not used.
  virtual bool IsRunning(std::string* error) = 0;
  virtual bool Show(bool visible, std::string* error) = 0;
  // Two settings made after every connection (first A with 1, then B with 0);
  // what they mean is the band map's business.
  virtual bool SetOptionA(int32_t value, std::string* error) = 0;
  virtual bool SetOptionB(int32_t value, std::string* error) = 0;
  // 1 = radio 1.
  virtual bool SetActiveRadio(int32_t radio, std::string* error) = 0;
  virtual int32_t ActiveRadio() const = 0;
  virtual bool AddSpot(const std::string& call, int32_t hz, const std::string& spotter, std::string* error) = 0;
  virtual bool GoToSpot(bool next, std::string* error) = 0;
  virtual bool Refresh(std::string* error) = 0;

  // The handler sets spot.Status.
  std::function<void(BandMapSpot& spot)> OnGetSpotStatus;
  std::function<void(const BandMapSpot& spot, int32_t selectionMethod)> OnSpotSelected;
  std::function<void()> OnExitRequest;
};

class NullBandMap final : public BandMap {
 public:
  bool Available() const override { return false; }
  bool Connect(std::string* error) override { return No(error); }
  void Disconnect() override {}
  bool IsRunning(std::string* error) override { return No(error); }
  bool Show(bool, std::string* error) override { return No(error); }
  bool SetOptionA(int32_t, std::string* error) override { return No(error); }
  bool SetOptionB(int32_t, std::string* error) override { return No(error); }
  bool SetActiveRadio(int32_t, std::string* error) override { return No(error); }
  int32_t ActiveRadio() const override { return 1; }
  bool AddSpot(const std::string&, int32_t, const std::string&, std::string* error) override { return No(error); }
  bool GoToSpot(bool, std::string* error) override { return No(error); }
  bool Refresh(std::string* error) override { return No(error); }

 private:
  static bool No(std::string* error) { return NotAvailable("The band map", error); }
};

}  // namespace quorva
