"""The compiled computation under the zregion package."""

from typing import Any, Callable, List, Optional, Tuple

import numpy as np

__version__: str
LARGEST_JOGGLE_SEED: int
LARGEST_THREAD_COUNT: int
JOGGLE_RULE: str
THREADS_RULE: str

def alpha_problem(alpha: float, n: int = 0) -> str:
    """Why alpha gives no region of n points, as a failed level says it; '' when it can give one."""

def compute(points: np.ndarray, alphas: List[float], joggle: Optional[int], threads: int,
            progress: Optional[Callable[[List[Tuple[int, int]]], Any]], memory_limit: int = 0) -> List[dict]:
    """The regions of points (n x d, float64) at every level in alphas, as dicts with a status and a message."""

def summarise(points: np.ndarray, alphas: List[float], joggle: Optional[int], threads: int,
              progress: Optional[Callable[[List[Tuple[int, int]]], Any]], memory_limit: int = 0) -> List[dict]:
    """The facets, vertices, volume and barycentre of the regions compute gives, without their facets."""

def depth(points: np.ndarray, data: np.ndarray, threads: int) -> dict:
    """The depths of points (m x d) against data (n x d), as a dict with a status, a message and depths."""

def contains(vertices: np.ndarray, normals: np.ndarray, offsets: np.ndarray, points: np.ndarray) -> dict:
    """Whether each row of points satisfies the region's facet inequalities, as a dict with a status, a message and inside."""
