#!/usr/bin/env python3
# The golden one-pipe scheme: its calculation text recomputed independently by golden_calc.py. The pump sits at
# node 10 (terrain 20 m); main lines 10-11-13-14, 10-11-12 (segment 12-11 entered the other way round) and
# 10-11-13-15; an additional resistance of 2 m at 11 and a booster pump of 6 m at 13 on the supply pipe, a return
# pump at 14 (which a one-pipe scheme still carries along); a direct consumer that is throttled, an elevator that
# gets less head than it needs and a direct consumer below its resistance; heat at 87 degrees C.
# Run: python3 golden_one_pipe.py > FILE (--tvr: the scheme file instead).
from golden_calc import run

run(dict(
    napor=70, pump=10, naporvh=15, tiprasch=0, t1=87, t2=30, two_pipe=False, heat=True,
    # uz1, uz2, gp1, go1, konec, dp, do, lp, lo, zp, zo, kp, ko, huz1, huz2 (table order, as a load sorts it)
    segments=[
        (10, 11, 0, 0, False, 0.25, 0, 200, 0, 3, 0, 0.5, 0, 20, 21),
        (11, 13, 0, 0, False, 0.2, 0, 150, 0, 2, 0, 1, 0, 21, 23),
        (12, 11, 30, 0, True, 0.15, 0, 120, 0, 1.5, 0, 0.5, 0, 19, 21),
        (13, 14, 12, 0, True, 0.1, 0, 90, 0, 2.5, 0, 0.5, 0, 23, 24),
        (13, 15, 18.5, 0, True, 0.125, 0, 60, 0, 1, 0, 0.5, 0, 23, 22),
    ],
    # uz, napor, mesto (0 supply, 1 return), tip (0 pump, 1 resistance)
    pumps=[(11, 2, 0, 1), (13, 6, 0, 0), (14, 4, 1, 0)],
    # uz, name, priznak (0 direct, 1 elevator), gi, ha, ui, visota
    consumers=[(12, "Котельная №3", 0, 30, 8, 0, 10), (14, "Детский сад", 1, 12, 12, 1.5, 7),
               (15, "Гараж", 0, 18.5, 100, 0, 4)],
))
