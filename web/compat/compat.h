#pragma once

// Included before every source of the browser build: what its standard library lacks.

#include <version>

#if defined(_LIBCPP_VERSION) && _LIBCPP_VERSION < 15000
#include "charconv.h"
#include "ranges.h"
#endif
