#!/usr/bin/env python3
"""Writes the example data sets in examples/ from fixed seeds.

Each is a correlated Gaussian sample in the data-file layout: alpha, d and n,
then one point per line, coordinates with five significant digits.
"""
import math
import os
import random


def cholesky(cov):
    d = len(cov)
    low = [[0.0] * d for _ in range(d)]
    for i in range(d):
        for j in range(i + 1):
            s = cov[i][j] - sum(low[i][k] * low[j][k] for k in range(j))
            low[i][j] = math.sqrt(s) if i == j else s / low[j][j]
    return low


def sample(seed, means, sds, corr, n):
    rng = random.Random(seed)
    d = len(means)
    cov = [[corr[i][j] * sds[i] * sds[j] for j in range(d)] for i in range(d)]
    low = cholesky(cov)
    points = []
    for _ in range(n):
        z = [rng.gauss(0.0, 1.0) for _ in range(d)]
        points.append([means[i] + sum(low[i][k] * z[k] for k in range(i + 1)) for i in range(d)])
    return points


def write(path, alpha, points):
    with open(path, "w") as out:
        out.write(f"{alpha} {len(points[0])} {len(points)}\n")
        for p in points:
            out.write(" ".join(f"{c:.5g}" for c in p) + "\n")


EXAMPLES = [
    # Height (cm), weight (kg) and shoe size (EU) of 50 adults.
    ("cloud_3d_50.dat", 0.25, 3050, [172.0, 74.0, 42.0], [8.5, 11.0, 2.2],
     [[1.0, 0.62, 0.81], [0.62, 1.0, 0.55], [0.81, 0.55, 1.0]], 50),
    # Annual growth (%) and unemployment (%) of 30 regions.
    ("cloud_2d_30.dat", 0.35, 2030, [2.1, 6.4], [1.3, 2.2], [[1.0, -0.58], [-0.58, 1.0]], 30),
    # Sepal and petal length and width (cm) of 40 flowers.
    ("cloud_4d_40.dat", 0.33, 4040, [5.8, 3.05, 3.75, 1.2], [0.8, 0.43, 1.7, 0.75],
     [[1.0, -0.12, 0.87, 0.82], [-0.12, 1.0, -0.42, -0.36], [0.87, -0.42, 1.0, 0.96], [0.82, -0.36, 0.96, 1.0]], 40),
]


def main():
    root = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "examples")
    os.makedirs(root, exist_ok=True)
    for name, alpha, seed, means, sds, corr, n in EXAMPLES:
        write(os.path.join(root, name), alpha, sample(seed, means, sds, corr, n))


if __name__ == "__main__":
    main()
