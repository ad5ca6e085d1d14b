#include "engine/qso_points.h"

namespace quorva {

std::span<const PointsRow> ExchangePointsRows() { return {}; }

}  // namespace quorva
