// The piezometric graph of a network solution: the stretch's plotted values with the network's heads in place of the
// design calculation's.
#pragma once

#include "network/network_solution.h"
#include "profile/piezometric_profile.h"

// Puts the solution's heads of every point's node (on arrival and after the node's pumps and resistances) into
// `profile` and finds its highest supply head again; a node the solution has no heads for keeps no heads (0).
void UseNetworkHeads(PiezometricProfile& profile, const NetworkSolution& solution);
