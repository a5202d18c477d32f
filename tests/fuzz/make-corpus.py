#!/usr/bin/env python3
"""Writes the seed corpus of the fuzz targets from fixed seeds: small data
files of every kind the readers meet (good, short, tied, flat, hostile), and
for the tool's run target the same files behind an option byte."""
import os
import random
import sys

HERE = os.path.dirname(os.path.abspath(__file__))


def cloud(alpha, d, n, seed, digits=4):
    rng = random.Random(seed)
    rows = [" ".join(f"{rng.gauss(0, 1):.{digits}f}" for _ in range(d)) for _ in range(n)]
    return f"{alpha} {d} {n}\n" + "\n".join(rows) + "\n"


DATA = {
    "square_2d": "0.5 2 5\n0 0\n4 0\n4 4\n0 4\n1 2\n",
    "tetrahedron_3d": "0.4 3 6\n0 0 0\n3 0 0\n0 3 0\n0 0 3\n1 1 1\n2 0.5 0.25\n",
    "gauss_2d_20": cloud(0.3, 2, 20, 1),
    "gauss_3d_12": cloud(0.25, 3, 12, 2),
    "gauss_4d_9": cloud(0.5, 4, 9, 3),
    "gauss_3d_wide": cloud(0.1, 3, 14, 4, digits=1).replace("\n", "\r\n"),
    "short_file": "0.5 2 3\n1 2\n3 4\n",
    "header_only_huge": "0.5 2 100000000",
    "huge_dimension": "0.5 1000000000 3\n1 2 3\n",
    "exponents": "5e-1 2 4\n1e-3 -2.5E2\n1e0 +3\n-4 2\n0.5 0.25\n",
    "bad_token": "0.5 2 3\n1 x\n3 4\n5 6\n",
    "bom": "\ufeff0.5 2 3\n0 0\n1 0\n0 1\n",
    "escape_bytes": "0.5 2 3\n0 0\n\x1b]0;title\x07 1\n0 1\n",
    "nul_byte": "0.5 2 3\n0 0\n1\x000\n0 1\n",
    "duplicates": "0.3 2 5\n0 0\n1 0\n0 1\n1 1\n1 0\n",
    "grid_ties": "0.3 2 9\n" + "".join(f"{x} {y}\n" for x in range(3) for y in range(3)),
    "alpha_one": "1 2 4\n0 0\n1 0\n0 1\n1 1\n",
    "flat_3d": "0.5 3 5\n0 0 0\n1 0 0\n0 1 0\n1 1 0\n0.5 0.2 0\n",
    "float_limits": "0.5 2 4\n1e38 0\n-1e38 1\n0 3.4e38\n1e-45 -1\n",
    "not_finite": "0.5 2 3\ninf 0\n1 nan\n0 1\n",
    "integer_as_float": "0.5 3.0 2\n1 2 3\n4 5 6\n",
    "trailing_text": "0.5 2 3\n0 0\n1 0\n0 1\nthe end 99\n",
    "tabs_and_blank_lines": "0.5\t2\t4\n\n0\t0\n1\t0\n\n0\t1\n1\t1.5\n",
    "negative_n": "0.5 2 -3\n1 2\n",
    "alpha_zero": "0 2 3\n0 0\n1 0\n0 1\n",
    "wide_spread": "0.5 2 5\n0 0\n1e6 0\n0 1e-3\n1e6 1e-3\n5e5 5e-4\n",
}

# Inputs the fuzzers found, with the option byte of the run target they were
# found with: the precise computation gave facets that are not finite and the
# tool reported them as a region (two pairs of points with parallel
# differences; n * alpha below 1).
FOUND = {
    "parallel_differences": (0x00, "0.5 2 5\n0 0\n4 0\n4 3\n2 4\n1 3\n"),
    "depth_below_one_point": (0x31, "0.1\t2\t4\n\n0\r0\n1\t0\n\n0\t1\n1\t1.5\n"),
}

# Tables for the tool's reader, with the option byte of the run target
# (0x80 skips rows with missing values).
TABLES = {
    "table_csv_header": (0x01, "x,y\n0,0\n4,0\n4,3\n2,4.5\n1,3\n"),
    "table_quoted_comment": (0x12, '# points\n"a";"b";"c"\n0;0;0\n1;0;0\n0;1;0\n0;0;1\n1;1;1.5\n'),
    "table_missing_row": (0x80, "x y\n0 0\n1 NA\n3 0\n0 3\n2 2.5\n"),
    "table_row_names": (0x20, ",x,y\na,0,0\nb,2,0\nc,0,2\nd,2,2.5\n"),
}

# Option bits of the run target: format (2 bits), raw, joggle, check, svg, several levels.
RUN_OPTIONS = [0x00, 0x01, 0x02, 0x03, 0x04, 0x08 | 0x10, 0x20, 0x40, 0x41, 0x14, 0x31, 0x06]


def write(directory, name, text):
    path = os.path.join(HERE, "corpus", directory)
    os.makedirs(path, exist_ok=True)
    with open(os.path.join(path, name), "wb") as f:
        f.write(text if isinstance(text, bytes) else text.encode("utf-8"))


def main():
    for target in ("LibraryReadFuzz", "ToolReaderFuzz", "RawDifferentialFuzz"):
        for name, text in DATA.items():
            write(target, name, text)
    names = sorted(DATA)
    for i, name in enumerate(names):
        option = RUN_OPTIONS[i % len(RUN_OPTIONS)]
        write("ToolRunFuzz", f"{option:02x}_{name}", bytes([option]) + DATA[name].encode("utf-8"))
    for name, (option, text) in {**FOUND, **TABLES}.items():
        for target in ("LibraryReadFuzz", "ToolReaderFuzz", "RawDifferentialFuzz"):
            write(target, name, text)
        write("ToolRunFuzz", f"{option:02x}_{name}", bytes([option]) + text.encode("utf-8"))
    return 0


if __name__ == "__main__":
    sys.exit(main())
