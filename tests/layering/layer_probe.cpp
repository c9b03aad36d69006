// Built with exactly one layer's usage requirements: a header of that layer
// (KALVORO_PROBE_OWN) is found, and the one that KALVORO_PROBE_HEADER names
// must not be.
#include KALVORO_PROBE_OWN
#include KALVORO_PROBE_HEADER
