// Built with calc's include directories only: the header of another layer
// that KALVORO_PROBE_HEADER names must not be found.
#include "calc/text.h"
#include KALVORO_PROBE_HEADER
