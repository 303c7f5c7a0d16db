#pragma once

// The clock lives with the service container, below the app core, so the
// share target can time its capture flow without linking the app core.
#include "services/ContinuousClock.h"
