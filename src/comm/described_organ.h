#pragma once
// Told once the organ has described itself completely, before the window shows its first voice:
// what the organ cannot report (its voices' curves and key ranges) may be filled in then, and
// the organ as linked kept.
#include "model/records.h"

namespace harmovel {

class DescribedOrganObserver {
  public:
    virtual ~DescribedOrganObserver() = default;
    virtual void OrganDescribed(OrganModel& organ) = 0;
};

}  // namespace harmovel
