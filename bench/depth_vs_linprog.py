"""Zonoid depth of M points against N data points in D dimensions: zregion's
exact dual simplex beside scipy.optimize.linprog (HiGHS) solving the same
linear program point by point in one Python loop.

For a point z the program is: maximise w = sum mu_j subject to
sum mu_j (x_j - z) = 0 and 0 <= mu_j <= 1; the depth is w / N. (With
l_j = mu_j / w this is the largest w for which z = sum l_j x_j, sum l_j = 1,
0 <= l_j <= 1 / w.)

Usage: /usr/bin/python3 bench/depth_vs_linprog.py BUILD_DIR [M N D [THREADS]]
BUILD_DIR holds zregion-depth-timing; the defaults are 1000 1000 5 and every core.
"""
import os
import subprocess
import sys
import tempfile
import time

import numpy as np
from scipy.optimize import linprog


def linprog_depths(points, data):
    n = len(data)
    cost = -np.ones(n)
    depths = np.empty(len(points))
    for i, z in enumerate(points):
        result = linprog(cost, A_eq=(data - z).T, b_eq=np.zeros(data.shape[1]), bounds=(0, 1), method="highs")
        if result.status != 0:
            raise RuntimeError(f"linprog failed on point {i}: {result.message}")
        depths[i] = -result.fun / n
    return depths


def main():
    build = sys.argv[1]
    m, n, d = (int(a) for a in sys.argv[2:5]) if len(sys.argv) > 4 else (1000, 1000, 5)
    threads = sys.argv[5] if len(sys.argv) > 5 else "0"
    with tempfile.TemporaryDirectory() as scratch:
        run = subprocess.run([os.path.join(build, "zregion-depth-timing"), str(m), str(n), str(d), threads, scratch],
                             check=True, capture_output=True, text=True)
        print("zregion:", run.stdout.strip())
        points = np.loadtxt(os.path.join(scratch, "points.csv"), delimiter=",", ndmin=2)
        data = np.loadtxt(os.path.join(scratch, "data.csv"), delimiter=",", ndmin=2)
        ours = np.loadtxt(os.path.join(scratch, "depths.csv"), ndmin=1)
    ours_per_point = float(run.stdout.split(" us per point")[0].rsplit(" ", 1)[1])
    start = time.perf_counter()
    theirs = linprog_depths(points, data)
    seconds = time.perf_counter() - start
    theirs_per_point = 1e6 * seconds / m
    # HiGHS stops at its own tolerances, so a total of 0 comes out a hair off it.
    theirs[theirs < 0.5 / n] = 0.0
    worst = float(np.max(np.abs(ours - theirs)))
    print(f"linprog (HiGHS): {seconds:.2f} s, {theirs_per_point:.1f} us per point")
    print(f"zregion is {theirs_per_point / ours_per_point:.1f} times faster per point; "
          f"largest depth difference {worst:.2e} over {m} points ({int(np.sum(theirs == 0))} outside the hull)")
    return 0 if worst <= 1e-9 else 1


if __name__ == "__main__":
    sys.exit(main())
