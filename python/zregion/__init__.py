"""Zonoid alpha-trimmed regions of n points in d dimensions.

``region(points, alpha)`` computes the region of the rows of ``points`` at
depth level ``alpha`` in (0, 1] in double precision, as the command-line tool
``zregion`` does, and returns a :class:`Region`; ``regions(points, alphas)``
computes several levels in one call. ``points`` is anything numpy reads as an
n x d array of numbers, or a pandas DataFrame of numeric columns, whose names
the result keeps. Ctrl-C stops a computation at once with KeyboardInterrupt.
"""

from __future__ import annotations

import numbers
import sys
import warnings as _warnings
from typing import Any, Callable, Iterable, List, Optional, Sequence, Union

import numpy as np

from . import _zregion

__all__ = ["Region", "ZregionWarning", "region", "regions", "summary", "depth", "plot", "__version__"]

__version__: str = _zregion.__version__



class ZregionWarning(UserWarning):
    """What to know about a computed region: repeated points, ties that were
    joggled and the joggle's largest move."""


class Region:
    """The trimmed region of one depth level: a convex polytope.

    Attributes:
        alpha: the depth level in (0, 1].
        n: the number of data points.
        d: the dimension.
        columns: the names of the d coordinates (a DataFrame's columns, or
            ``columns=``), or None.
        vertices: the distinct vertices, an m x d array.
        facets: each facet as an array of row indices into ``vertices``
            (counter-clockwise seen from outside when d = 3).
        normals: the facets' outward unit normals, an F x d array.
        offsets: ``normals[i] @ x == offsets[i]`` on facet i, less inside.
        volume: the region's d-dimensional volume, or None when it bounds no
            solid.
        barycentre: the centroid of the solid region (d values), or None. It
            is the mean of the data only where the region is symmetric about
            the mean, not in general.
        warnings: the warnings of the computation, as sentences.
        status: "ok"; a level that gives no region raises instead.
        rows: the row of the data each of the n points came from (a
            DataFrame's index labels, else positions from 0), which differ
            from 0..n-1 once ``na_action="omit"`` left rows out.
        scale: the largest coordinate range of the data.
    """

    def __init__(self, alpha: float, n: int, vertices: np.ndarray, facets: List[np.ndarray], normals: np.ndarray,
                 offsets: np.ndarray, volume: Optional[float], barycentre: Optional[np.ndarray],
                 warnings: List[str], columns: Optional[List[str]], scale: float, status: str = "ok",
                 rows: Optional[list] = None) -> None:
        self.alpha = alpha
        self.n = n
        self.vertices = vertices
        self.facets = facets
        self.normals = normals
        self.offsets = offsets
        self.volume = volume
        self.barycentre = barycentre
        self.warnings = warnings
        self.columns = columns
        self.scale = scale
        self.status = status
        self.rows = list(range(n)) if rows is None else rows

    @property
    def d(self) -> int:
        """The dimension of the region."""
        return int(self.vertices.shape[1])

    def __repr__(self) -> str:
        volume = "None" if self.volume is None else f"{self.volume:.6g}"
        columns = "" if self.columns is None else f", columns={self.columns!r}"
        said = f", {len(self.warnings)} warnings" if self.warnings else ""
        return (f"<zregion.Region alpha={self.alpha!r}, n={self.n}, d={self.d}{columns}: "
                f"{len(self.facets)} facets, {len(self.vertices)} vertices, volume {volume}{said}>")

    @property
    def polygon(self) -> np.ndarray:
        """For d = 2: the vertices in counter-clockwise order around the
        polygon, a k x 2 array; ValueError for other dimensions."""
        if self.d != 2:
            raise ValueError(f"polygon is the boundary of a 2-dimensional region; this region has d = {self.d}")
        return self.vertices[_ring_of(self.facets, self.vertices)]

    def contains(self, points: Any) -> Union[bool, np.ndarray]:
        """Whether each point (a row of a k x d array, or one point of d
        numbers) satisfies every facet inequality of the region, within the
        tolerance of the tool's check: 1e-6 in the frame in which each
        coordinate of the vertices spans 1; a bool for one point, else a
        bool array."""
        x = np.asarray(points, dtype=float)
        one = x.ndim == 1
        x = np.atleast_2d(x)
        if x.ndim != 2 or x.shape[1] != self.d:
            raise ValueError(f"points must have d = {self.d} coordinates each")
        result = _zregion.contains(np.ascontiguousarray(self.vertices, dtype=float),
                                   np.ascontiguousarray(self.normals, dtype=float),
                                   np.ascontiguousarray(self.offsets, dtype=float), np.ascontiguousarray(x))
        if result["status"] != "ok":
            raise _failure(result)
        inside = result["inside"]
        return bool(inside[0]) if one else inside


def _ring_of(facets: List[np.ndarray], vertices: np.ndarray) -> List[int]:
    """The vertices of a polygon in order along its edges, counter-clockwise."""
    neighbours: dict = {}
    for edge in facets:
        a, b = int(edge[0]), int(edge[-1])
        neighbours.setdefault(a, []).append(b)
        neighbours.setdefault(b, []).append(a)
    ring = [0]
    previous = None
    while len(ring) < len(neighbours):
        step = [v for v in neighbours[ring[-1]] if v != previous]
        if not step:
            break
        previous = ring[-1]
        ring.append(step[0])
    x, y = vertices[ring, 0], vertices[ring, 1]
    area = np.dot(x, np.roll(y, -1)) - np.dot(y, np.roll(x, -1))
    return ring if area >= 0 else ring[::-1]


def _is_frame(points: Any) -> bool:
    return hasattr(points, "columns") and hasattr(points, "dtypes") and hasattr(points, "to_numpy")


def _numeric_column(dtype: Any) -> bool:
    try:
        from pandas.api import types
        return types.is_numeric_dtype(dtype) and not types.is_bool_dtype(dtype)
    except ImportError:
        return np.dtype(dtype).kind in "iuf"


def _frame_values(frame: Any) -> tuple:
    names = [str(c) for c in frame.columns]
    for name, dtype in zip(names, frame.dtypes):
        if not _numeric_column(dtype):
            raise ValueError(f"column {name!r} is not numeric (dtype {dtype}); the points must be numbers")
    values = frame.to_numpy(dtype=float, na_value=np.nan)
    return values, names, list(frame.index)


NA_ACTIONS = ("fail", "omit")


def _points_of(points: Any, columns: Optional[Sequence[str]], na_action: str = "fail", caller: int = 3) -> tuple:
    """The points as a C-ordered float array, their column names and the row
    labels of the points kept, with a one-line error for anything that is no
    table of numbers; rows with NaN are left out with a warning under "omit"."""
    if na_action not in NA_ACTIONS:
        raise ValueError(f"na_action must be 'fail' or 'omit', not {na_action!r}")
    names, rows = None, None
    if _is_frame(points):
        values, names, rows = _frame_values(points)
    else:
        try:
            values = np.array(points, dtype=float, order="C")
        except (TypeError, ValueError) as e:
            raise ValueError(f"points must be numbers, one row per point: {str(e).splitlines()[0]}") from None
    if values.ndim != 2:
        raise ValueError("points must be a 2-dimensional array: one row per point, d columns")
    if columns is not None:
        names = [str(c) for c in columns]
        if len(names) != values.shape[1]:
            raise ValueError(f"columns names {len(names)} columns, the points have d = {values.shape[1]}")
    if rows is None:
        rows = list(range(values.shape[0]))
    if na_action == "omit":
        values, rows = _without_missing(values, rows, caller + 1)
    _refuse_not_finite(values, names, rows)
    return np.ascontiguousarray(values), names, rows


def _without_missing(values: np.ndarray, rows: list, caller: int) -> tuple:
    """The rows without a NaN, and their labels; a warning names those left out."""
    missing = np.isnan(values).any(axis=1)
    if not missing.any():
        return values, rows
    dropped = [rows[i] for i in np.flatnonzero(missing)]
    shown = ", ".join(repr(r) if isinstance(r, str) else str(r) for r in dropped[:10])
    more = f" and {len(dropped) - 10} more" if len(dropped) > 10 else ""
    _warnings.warn(f"{len(dropped)} {'row' if len(dropped) == 1 else 'rows'} with a missing value left out "
                   f"(na_action='omit'): {shown}{more}", ZregionWarning, stacklevel=caller)
    kept = ~missing
    return values[kept], [r for r, k in zip(rows, kept) if k]


def _refuse_not_finite(values: np.ndarray, names: Optional[List[str]], rows: list) -> None:
    bad = ~np.isfinite(values)
    if not bad.any():
        return
    i, j = (int(k) for k in np.argwhere(bad)[0])
    row = repr(rows[i])
    column = repr(names[j]) if names is not None else str(j)
    count = int(bad.any(axis=1).sum())
    rows_hold = "1 row holds" if count == 1 else f"{count} rows hold"
    remedy = "; na_action='omit' leaves out rows with NaN" if np.isnan(values[i, j]) else ""
    raise ValueError(f"row {row}, column {column} holds {values[i, j]}: a coordinate is infinite or not a number "
                     f"({rows_hold} one; drop or fill them first{remedy})")


def _alphas_of(alphas: Any, n: int) -> List[float]:
    """The levels as floats, every one tested before anything is computed."""
    if isinstance(alphas, (str, bytes)) or not isinstance(alphas, Iterable):
        alphas = [alphas]
    levels = []
    for a in alphas:
        if isinstance(a, bool) or not isinstance(a, numbers.Real):
            raise TypeError(f"alpha must be a number in (0, 1], not {type(a).__name__} {a!r}")
        levels.append(float(a))
    if not levels:
        raise ValueError("alphas must hold at least one depth level in (0, 1]")
    for a in levels:
        problem = _zregion.alpha_problem(a, n)
        if problem:
            raise ValueError(problem)
    return levels


def _whole_in(value: Any, largest: int, rule: str) -> int:
    if not isinstance(value, numbers.Integral):
        raise TypeError(rule)
    if not 0 <= int(value) <= largest:
        raise ValueError(rule)
    return int(value)


class _TextProgress:
    """A line on standard error when tqdm is not installed."""

    def __init__(self) -> None:
        self.shown = False

    def __call__(self, finished: int, known: int) -> None:
        sys.stderr.write(f"\rzregion: {finished} of {known} facets known so far")
        self.shown = True

    def close(self) -> None:
        if self.shown:
            sys.stderr.write("\n")


class _TqdmProgress:
    def __init__(self, tqdm: Any) -> None:
        self.bar = tqdm(total=0, unit="facets", desc="zregion")

    def __call__(self, finished: int, known: int) -> None:
        self.bar.total = known
        self.bar.n = finished
        self.bar.refresh()

    def close(self) -> None:
        self.bar.close()


def _reporter(progress: Any) -> tuple:
    """The callback the computation calls, and what ends it afterwards."""
    if progress is None or progress is False:
        return None, None
    if progress is True:
        try:
            from tqdm import tqdm
            shown: Any = _TqdmProgress(tqdm)
        except ImportError:
            shown = _TextProgress()
        user, close = shown, shown.close
    elif callable(progress):
        user, close = progress, None
    else:
        raise TypeError("progress must be None, True or a callable(finished, known)")

    def tell(levels: List[tuple]) -> None:
        user(sum(f for f, _ in levels), sum(f + q for f, q in levels))

    return tell, close


def _failure(result: dict) -> Exception:
    status, message = result["status"], result["message"]
    if status == "cancelled":
        return KeyboardInterrupt(message)
    if status == "out_of_memory":
        return MemoryError(message)
    if status == "internal_failure":
        return RuntimeError(message)
    return ValueError(message)


def regions(points: Any, alphas: Union[float, Iterable[float]], *, joggle: Optional[int] = None,
            threads: Optional[int] = None, columns: Optional[Sequence[str]] = None,
            progress: Union[None, bool, Callable[[int, int], Any]] = None,
            memory_limit: Optional[int] = None, na_action: str = "fail") -> List[Region]:
    """The trimmed regions of points at every depth level in alphas, in their order.

    points: an n x d array of numbers (anything numpy reads as one) or a
        pandas DataFrame of numeric columns; a non-numeric column, or a value
        that is NaN or infinite, raises ValueError naming its row and column.
    alphas: depth levels in (0, 1], or one level; a level outside raises
        ValueError naming it before anything is computed.
    joggle: a seed from 0 to 2**53 that moves every coordinate by a tiny
        random amount before the computation, for data with ties. Data with
        ties are joggled from seed 1 without it, with a warning.
    threads: how many threads the call uses in all (0 or None: every core);
        the results do not depend on it.
    columns: names of the d coordinates, instead of a DataFrame's.
    progress: True shows a progress bar (tqdm when installed), or a callable
        progress(finished, known) is called every 20 ms or so with the facets
        finished and known so far over all levels.
    memory_limit: the bytes the process may hold while a level is computed;
        a level that would need more raises MemoryError with a sentence that
        names its facets. None allows most of the memory free when it begins.
    na_action: "fail" (the default) raises for a NaN as for any value that
        is not finite; "omit" leaves out the rows that hold a NaN, with a
        ZregionWarning naming them, and each region's ``rows`` tells the rows
        its points came from (the warnings count the points kept from 1).

    Warnings of the computation are issued as ZregionWarning and kept in each
    region's warnings. Ctrl-C raises KeyboardInterrupt within a fraction of a
    second. Raises ValueError when the data give no region at some level.
    """
    return _computed(points, alphas, joggle, threads, columns, progress, memory_limit, na_action, caller=3)


def _memory_limit(memory_limit: Any) -> int:
    return 0 if memory_limit is None else _whole_in(memory_limit, sys.maxsize,
                                                    "memory_limit must be a whole number of bytes")


def _computed(points: Any, alphas: Any, joggle: Any, threads: Any, columns: Any, progress: Any,
              memory_limit: Any, na_action: str, caller: int) -> List[Region]:
    """The regions; warnings are issued at the caller's line, caller frames up."""
    values, names, rows = _points_of(points, columns, na_action, caller + 1)
    levels = _alphas_of(alphas, values.shape[0])
    seed = None if joggle is None else _whole_in(joggle, _zregion.LARGEST_JOGGLE_SEED, _zregion.JOGGLE_RULE)
    count = 0 if threads is None else _whole_in(threads, _zregion.LARGEST_THREAD_COUNT, _zregion.THREADS_RULE)
    limit = _memory_limit(memory_limit)
    tell, close = _reporter(progress)
    try:
        results = _zregion.compute(values, levels, seed, count, tell, limit)
    finally:
        if close:
            close()
    for r in results:
        if r["status"] != "ok":
            raise _failure(r)
    scale = float(np.ptp(values, axis=0).max()) if values.size else 0.0
    found = []
    for r in results:
        for w in r["warnings"]:
            _warnings.warn(f"alpha {r['alpha']!r}: {w}", ZregionWarning, stacklevel=caller)
        found.append(Region(r["alpha"], values.shape[0], r["vertices"], r["facets"], r["normals"], r["offsets"],
                            r["volume"], r["barycentre"], list(r["warnings"]), names, scale, rows=rows))
    return found


def summary(points: Any, alphas: Union[float, Iterable[float]], *, joggle: Optional[int] = None,
            threads: Optional[int] = None, columns: Optional[Sequence[str]] = None,
            memory_limit: Optional[int] = None, na_action: str = "fail") -> Any:
    """Facets, vertices, volume and barycentre of the region at every level in alphas.

    The arguments are those of :func:`regions`. The facets are counted and
    the volume and barycentre summed while they are found, so no facet is
    kept: a level needs the memory of its computation alone. memory_limit
    (bytes; None allows most of the memory free when a level begins) ends a
    level that would need more with MemoryError.

    Returns a pandas DataFrame when pandas is installed, else a dict of numpy
    arrays, with the columns alpha, facets, vertices, volume and one
    barycentre_<name> per coordinate (NaN where the volume is not known).
    """
    values, names = _points_of(points, columns, na_action)[:2]
    levels = _alphas_of(alphas, values.shape[0])
    seed = None if joggle is None else _whole_in(joggle, _zregion.LARGEST_JOGGLE_SEED, _zregion.JOGGLE_RULE)
    count = 0 if threads is None else _whole_in(threads, _zregion.LARGEST_THREAD_COUNT, _zregion.THREADS_RULE)
    limit = _memory_limit(memory_limit)
    results = _zregion.summarise(values, levels, seed, count, None, limit)
    for r in results:
        if r["status"] != "ok":
            raise _failure(r)
        for w in r["warnings"]:
            _warnings.warn(f"alpha {r['alpha']!r}: {w}", ZregionWarning, stacklevel=2)
    d = values.shape[1]
    labels = names if names else [f"x{i + 1}" for i in range(d)]
    table = {
        "alpha": np.array([r["alpha"] for r in results], dtype=float),
        "facets": np.array([r["facets"] for r in results], dtype=np.int64),
        "vertices": np.array([r["vertices"] for r in results], dtype=np.int64),
        "volume": np.array([np.nan if r["volume"] is None else r["volume"] for r in results], dtype=float),
    }
    for i, name in enumerate(labels):
        table[f"barycentre_{name}"] = np.array(
            [np.nan if r["barycentre"] is None else r["barycentre"][i] for r in results], dtype=float)
    try:
        import pandas
    except ImportError:
        return table
    return pandas.DataFrame(table)


def region(points: Any, alpha: float, *, joggle: Optional[int] = None, threads: Optional[int] = None,
           columns: Optional[Sequence[str]] = None,
           progress: Union[None, bool, Callable[[int, int], Any]] = None,
           memory_limit: Optional[int] = None, na_action: str = "fail") -> Region:
    """The trimmed region of points at depth level alpha in (0, 1].

    The arguments are those of :func:`regions` (points, joggle, threads,
    columns, progress, memory_limit, na_action) with one level; ``regions`` takes several, computed
    side by side. Raises ValueError when the data give no region.
    """
    if isinstance(alpha, (list, tuple, np.ndarray)):
        raise TypeError("alpha must be one number; regions() takes several")
    return _computed(points, [alpha], joggle, threads, columns, progress, memory_limit, na_action, caller=3)[0]


def depth(points: Any, data: Any, *, threads: Optional[int] = None, na_action: str = "fail") -> np.ndarray:
    """The zonoid depth of each row of points with respect to the rows of
    data: the largest alpha whose region holds it, 0 outside the data's
    convex hull, 1 at their mean.

    points, data: arrays of numbers (anything numpy reads as k x d and
        n x d) or pandas DataFrames of numeric columns; a NaN or infinite
        value raises ValueError naming its row and column, as do points of
        another dimension than the data, flat data and n <= d.
    threads: how many threads the call uses (0 or None: every core); the
        depths do not depend on it.
    na_action: "fail" (the default) raises for a NaN; "omit" leaves the
        rows of data with a NaN out, with a warning, and gives each point
        with a NaN the depth NaN, so that every point keeps its place.

    Returns an array of k depths, each the exact optimum of a linear program.
    """
    cloud = _points_of(data, None, na_action)[0]
    x, missing = _depth_points(points, na_action)
    count = 0 if threads is None else _whole_in(threads, _zregion.LARGEST_THREAD_COUNT, _zregion.THREADS_RULE)
    result = _zregion.depth(x, cloud, count)
    if result["status"] != "ok":
        raise _failure(result)
    if missing is None:
        return result["depths"]
    depths = np.full(len(missing), np.nan)
    depths[~missing] = result["depths"]
    return depths


def _depth_points(points: Any, na_action: str) -> tuple:
    """The points whose depth is computed, and under "omit" which rows hold a
    NaN (None when none does): their depth is NaN rather than an error."""
    if na_action == "omit":
        try:
            values = _frame_values(points)[0] if _is_frame(points) else np.array(points, dtype=float)
        except (TypeError, ValueError):
            values = None
        if values is not None and values.ndim == 2 and np.isnan(values).any():
            missing = np.isnan(values).any(axis=1)
            _refuse_not_finite(np.where(np.isnan(values), 0.0, values), None, list(range(len(values))))
            return np.ascontiguousarray(values[~missing]), missing
    return _points_of(points, None)[0], None


def plot(region: Union[Region, Sequence[Region]], data: Any = None, ax: Any = None) -> Any:
    """Draws one region or several nested ones with matplotlib, over the data
    when given: for d = 2 the polygons, for d = 3 the facets in a 3-d axes,
    for d > 3 a grid of the shadows on every pair of coordinates, which are
    the regions of those two columns of the data (so data is needed there).
    Returns the axes (for d > 3 the grid's array of axes)."""
    try:
        import matplotlib.pyplot as plt
    except ImportError:
        raise ImportError("zregion.plot needs matplotlib (Debian: python3-matplotlib)") from None
    shown = [region] if isinstance(region, Region) else list(region)
    if not shown:
        raise ValueError("plot needs at least one region")
    d = shown[0].d
    names = shown[0].columns or [f"x{j + 1}" for j in range(d)]
    points = None if data is None else _points_of(data, None, "omit")[0]
    if d == 2:
        ax = ax if ax is not None else plt.figure().add_subplot()
        _plane(ax, [r.polygon for r in shown], shown, points, names)
        return ax
    if d == 3:
        return _solid(plt, ax, shown, points, names)
    if points is None:
        raise ValueError("the shadows of a region with d > 3 are the regions of pairs of columns: give data")
    return _shadows(plt, shown, points, names)


def _plane(ax: Any, rings: List[np.ndarray], shown: List[Region], points: Any, names: List[str]) -> None:
    if points is not None:
        ax.scatter(points[:, 0], points[:, 1], s=6, color="0.4", zorder=3)
    colours = _colours(len(shown))
    for ring, r, colour in zip(rings, shown, colours):
        ax.fill(ring[:, 0], ring[:, 1], facecolor=colour, alpha=0.35, edgecolor=colour, label=f"alpha {r.alpha:g}")
    ax.set_xlabel(names[0])
    ax.set_ylabel(names[1])
    ax.legend(loc="best", fontsize="small")


def _solid(plt: Any, ax: Any, shown: List[Region], points: Any, names: List[str]) -> Any:
    from mpl_toolkits.mplot3d.art3d import Poly3DCollection
    ax = ax if ax is not None else plt.figure().add_subplot(projection="3d")
    for r, colour in zip(shown, _colours(len(shown))):
        faces = [r.vertices[f] for f in r.facets]
        ax.add_collection3d(Poly3DCollection(faces, facecolor=colour, edgecolor="0.3", linewidth=0.2, alpha=0.3))
    every = np.vstack([r.vertices for r in shown] + ([points] if points is not None else []))
    if points is not None:
        ax.scatter(points[:, 0], points[:, 1], points[:, 2], s=4, color="0.3")
    ax.set_xlim(every[:, 0].min(), every[:, 0].max())
    ax.set_ylim(every[:, 1].min(), every[:, 1].max())
    ax.set_zlim(every[:, 2].min(), every[:, 2].max())
    ax.set_xlabel(names[0])
    ax.set_ylabel(names[1])
    ax.set_zlabel(names[2])
    return ax


def _shadows(plt: Any, shown: List[Region], points: np.ndarray, names: List[str]) -> Any:
    d = points.shape[1]
    figure, axes = plt.subplots(d, d, figsize=(2.2 * d, 2.2 * d), squeeze=False)
    alphas = [r.alpha for r in shown]
    for i in range(d):
        for j in range(d):
            ax = axes[i, j]
            if i == j:
                ax.text(0.5, 0.5, names[i], ha="center", va="center", transform=ax.transAxes)
                ax.set_xticks([])
                ax.set_yticks([])
                continue
            with _warnings.catch_warnings():
                _warnings.simplefilter("ignore", ZregionWarning)
                pair = regions(points[:, [j, i]], alphas)
            _plane(ax, [p.polygon for p in pair], pair, points[:, [j, i]], [names[j], names[i]])
    figure.tight_layout()
    return axes


def _colours(count: int) -> List[Any]:
    import matplotlib
    cmap = matplotlib.colormaps["viridis"] if hasattr(matplotlib, "colormaps") else matplotlib.cm.get_cmap("viridis")
    return [cmap(0.15 + 0.7 * k / max(1, count - 1)) for k in range(count)]
