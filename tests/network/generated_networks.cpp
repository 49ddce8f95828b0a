// The benchmarks' network generator, built into these tests as into the calculation's.
#include "network_generator.cpp"
