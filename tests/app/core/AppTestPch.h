// The precompiled header of the tests that drive the app model through AppRig:
// the tests' own header, and AppRig.h with all it reads (the app model, the
// store, the scripted service), which took each of those tests about fourteen
// seconds to parse and instantiate.
#pragma once

#include "TestPch.h"

#include "AppRig.h"
