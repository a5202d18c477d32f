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
            progress: Optional[Callable[[List[Tuple[int, int]]], Any]]) -> List[dict]:
    """The regions of points (n x d, float64) at every level in alphas, as dicts with a status and a message."""
