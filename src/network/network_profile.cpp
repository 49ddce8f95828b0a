// The network's heads on the graph's points.
#include "network/network_profile.h"

#include <algorithm>

void UseNetworkHeads(PiezometricProfile& profile, const NetworkSolution& solution) {
    // Starts far below any real head so the first point's heads replace it.
    profile.highestSupply = -999999;
    for (ProfilePoint& p : profile.points) {
        // The solution's nodes are in ascending number.
        const auto node = std::lower_bound(solution.nodes.begin(), solution.nodes.end(), p.node,
                                           [](const NodeHeads& n, int32_t number) { return n.node < number; });
        // A point counts only on an exact node match that was solved; otherwise its heads are 0.
        const bool known = node != solution.nodes.end() && node->node == p.node && node->solved;
        const NodeHeads heads = known ? *node : NodeHeads{};
        p.supplyIn = static_cast<double>(heads.supplyHead);
        p.supplyOut = static_cast<double>(heads.supplyHeadAfter);
        // With return heads not shown, the return values are 0.
        p.returnIn = profile.returnShown ? static_cast<double>(heads.returnHead) : 0;
        p.returnOut = profile.returnShown ? static_cast<double>(heads.returnHeadAfter) : 0;
        profile.highestSupply = std::max({profile.highestSupply, p.supplyIn, p.supplyOut});
    }
}
