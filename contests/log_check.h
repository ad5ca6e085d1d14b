#pragma once
// The log check lives with the engine, whose rebuild of the totals reads it.
#include "engine/log_check.h"
