#!/usr/bin/env python3
"""Tells whether two dat outputs hold the same set of facets, whatever their
order and the order of each facet's vertices: a facet is known by the mean of
its distinct vertices and their count. Exits 1 and names a few facets that
only one side has when they differ."""
import re
import sys

NUMBER = re.compile(r"\(([^()]*)\)")


def facets(path, digits):
    keys = []
    with open(path) as f:
        next(f)
        for line in f:
            vertices = {tuple(float(c) for c in v.split(";") if c.strip()) for v in NUMBER.findall(line)}
            if not vertices:
                continue
            d = len(next(iter(vertices)))
            mean = [sum(v[i] for v in vertices) / len(vertices) for i in range(d)]
            keys.append((len(vertices),) + tuple(round(c, digits) for c in mean))
    return keys


def unmatched(a, b, tolerance):
    """The keys of a with no key of b within the tolerance, after the exact matches."""
    from collections import Counter
    ca, cb = Counter(a), Counter(b)
    left_a = list((ca - cb).elements())
    left_b = list((cb - ca).elements())
    rest = []
    for key in left_a:
        for j, other in enumerate(left_b):
            if key[0] == other[0] and all(abs(x - y) <= tolerance for x, y in zip(key[1:], other[1:])):
                del left_b[j]
                break
        else:
            rest.append(key)
    return rest, left_b


def main():
    a, b = facets(sys.argv[1], 6), facets(sys.argv[2], 6)
    only_a, only_b = unmatched(a, b, 1e-5)
    if len(a) == len(b) and not only_a and not only_b:
        print(f"same {len(a)} facets")
        return 0
    print(f"DIFFERENT: {len(a)} and {len(b)} facets; {len(only_a)} only in the first, {len(only_b)} only in the second")
    for key in (only_a[:3] + only_b[:3]):
        print("  ", key)
    return 1


if __name__ == "__main__":
    sys.exit(main())
