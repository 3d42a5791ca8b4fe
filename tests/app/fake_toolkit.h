#pragma once

// The test toolkit lives with the other test support code; this name is kept for the tests
// that include it from here.
#include "support/fake_toolkit.h"
