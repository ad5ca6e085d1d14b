#include "engine/mult_rules.h"

namespace quorva {

std::span<const MultRow> WorldMultRows() { return {}; }

}  // namespace quorva
