#include "engine/mult_rules.h"

namespace quorva {

std::span<const MultRow> RegionalMultRows() { return {}; }

}  // namespace quorva
