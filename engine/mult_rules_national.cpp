#include "engine/mult_rules.h"

namespace quorva {

std::span<const MultRow> NationalMultRows() { return {}; }

}  // namespace quorva
