#include "engine/mult_rules.h"

namespace quorva {

std::span<const MultRow> NorthAmericanMultRows() { return {}; }

}  // namespace quorva
