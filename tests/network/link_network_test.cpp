// The link solver alone: whatever its first guess, it reaches the one answer of the quadratic laws, and a guess far
// from it costs only a few iterations more.
#include "network/link_network.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Two parallel links from a vertex of given head 100 m to one that draws 10 t/h: S 1 and 4 share the flow as
// 1/√S, 20/3 and 10/3 t/h, and the far vertex lies S·G² below.
LinkNetwork ParallelPair(long double start1, long double start2) {
    LinkNetwork net;
    net.fixed = {1, 0};
    net.head = {100, 0};
    net.inflow = {0, -10};
    net.links = {{0, 1, 1, 0, start1}, {0, 1, 4, 0, start2}};
    return net;
}

TEST(LinkNetworkTest, AnyFirstGuessReachesTheAnswerInAFewIterations) {
    struct Case {
        long double start1, start2;
    };
    const Case cases[] = {{5, 5}, {1000, -990}, {-990, 1000}, {1e-3L, 1e-3L}, {1e4L, 1e4L}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "start " << static_cast<double>(c.start1) << ", "
                                        << static_cast<double>(c.start2));
        const LinkSolution s = SolveLinkNetwork(ParallelPair(c.start1, c.start2), 50);
        ASSERT_TRUE(s.converged);
        EXPECT_NEAR(static_cast<double>(s.flow[0]), 20.0 / 3, 1e-9);
        EXPECT_NEAR(static_cast<double>(s.flow[1]), 10.0 / 3, 1e-9);
        // Near zero flow the law is smoothed: the heads may differ from the quadratic law's by S·g0²/2 = 1e-8 m.
        EXPECT_NEAR(static_cast<double>(s.head[1]), 100 - 400.0 / 9, 1e-7);
        // Plain Newton steps halve a flow's error while it is far above its answer: about a dozen iterations from
        // a thousand times the answer.
        EXPECT_LE(s.iterations, 8);
    }
}

}  // namespace
