// Inhibits: a real-time point, named by its alias, inhibited until an expiry time.
#pragma once

#include <string>
#include <unordered_map>

#include "objects/core/KsObject.h"

enum TptrtInhibitType : std::uint8_t { ksrtManual, ksrtQualityBuffer, ksrtChatterBuffer };

class TKsInhibit : public TKsObject {
  KS_CLASS(TKsInhibit, TKsObject)
 public:
  TKsInhibit() = default;
  TKsInhibit(std::string inhibitalias, double inhibitExp, TptrtInhibitType inhibitType)
      : finhibitAlias(std::move(inhibitalias)), finhibitExp(inhibitExp), finhibitType(inhibitType) {}
  // Leaves the dictionary of inhibits when it is still listed there under its alias.
  ~TKsInhibit() override;

  std::string finhibitAlias;
  double finhibitExp = 0;  // date-time, days
  TptrtInhibitType finhibitType = ksrtManual;
};

// The process-wide inhibits by alias (main thread); the dictionary does not own them.
std::unordered_map<std::string, TKsInhibit*>& InhibitsByAlias();

// The expiry as shown: the date and time when it lies fewer than 366 whole days from now (in
// either direction), else "Permanent".
std::string InhibitExpiryText(double expiry, double now);
