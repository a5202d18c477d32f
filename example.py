"""The Python package in a few lines: regions of a data set at three depth
levels, what they hold, and a point tested against them. Run it after
`make python` with PYTHONPATH=build/python /usr/bin/python3 example.py, or
after `python3 -m pip install --no-build-isolation .` with no PYTHONPATH."""

import warnings

import numpy as np

import zregion

points = np.random.default_rng(1).normal(size=(200, 3))
inner, middle, outer = zregion.regions(points, [0.5, 0.25, 0.1])
for r in (inner, middle, outer):
    print(r)
print("first facet:", inner.facets[0], "normal", inner.normals[0].round(3), "offset", round(inner.offsets[0], 3))
print("the mean lies in the alpha 0.5 region:", inner.contains(points.mean(axis=0)))
print("a far point lies in the alpha 0.1 region:", outer.contains([4.0, 4.0, 4.0]))

# Rounded data hold ties: they are joggled, and a ZregionWarning says so.
with warnings.catch_warnings(record=True) as said:
    warnings.simplefilter("always")
    square = zregion.region(np.round(points[:, :2], 1), 0.25, columns=["x", "y"])
print(square, "with", len(said), "warnings")
print("its polygon, counter-clockwise:", len(square.polygon), "corners from", square.polygon[0])
