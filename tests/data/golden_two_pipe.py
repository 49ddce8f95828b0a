#!/usr/bin/env python3
# The golden two-pipe scheme (the same data as AddGoldenTwoPipeScheme in tests/calc/scheme_fixture.h): its
# calculation text recomputed independently by golden_calc.py. Run: python3 golden_two_pipe.py > FILE (--tvr: the
# scheme file instead).
from golden_calc import run

run(dict(
    napor=60, pump=1, naporvh=15, tiprasch=0, t1=92, t2=70, two_pipe=True, heat=True,
    # uz1, uz2, gp1, go1, konec, dp, do, lp, lo, zp, zo, kp, ko, huz1, huz2 (table order)
    segments=[
        (1, 2, 0, 0, False, 0.2, 0.2, 150, 150, 2, 2, 0.5, 0.5, 10, 12),
        (2, 3, 20, 19.5, True, 0.15, 0.15, 100, 100, 1.5, 1.5, 0.5, 0.5, 12, 11),
        (2, 4, 0, 0, False, 0.125, 0.125, 120, 120, 3, 3, 0.5, 1, 12, 14),
        (2, 6, 8, 8, True, 0.1, 0.1, 60, 60, 1, 1, 0.5, 0.5, 12, 12.5),
        (4, 5, 15, 15, True, 0.1, 0.1, 80, 80, 2.5, 2.5, 0.8, 0.8, 14, 13),
    ],
    # uz, napor, mesto (0 supply, 1 return), tip (0 pump, 1 resistance)
    pumps=[(3, 3, 1, 1), (4, 8, 0, 0)],
    # uz, name, priznak (0 direct, 1 elevator), gi, ha, ui, visota
    consumers=[(3, "Дом 1", 0, 20, 15, 0, 12), (5, "Школа №2", 1, 15, 5, 0.2, 9), (6, "Дом 2", 0, 8, 10, 0, 15)],
))
