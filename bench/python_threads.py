"""Eight regions computed one after another and on eight Python threads at
once: the module lets the interpreter go while it computes, so the threads
overlap. Run with PYTHONPATH=build/python /usr/bin/python3 bench/python_threads.py."""

import sys
import threading
import time

import numpy as np

import zregion

N, D, ALPHA, CALLS = int(sys.argv[1]) if len(sys.argv) > 1 else 150, 3, 0.2, 8
data = [np.random.default_rng(seed).normal(size=(N, D)) for seed in range(CALLS)]


def sequential():
    return [zregion.region(x, ALPHA, threads=1) for x in data]


def threaded():
    results = [None] * CALLS

    def work(i):
        results[i] = zregion.region(data[i], ALPHA, threads=1)

    threads = [threading.Thread(target=work, args=(i,)) for i in range(CALLS)]
    for t in threads:
        t.start()
    for t in threads:
        t.join()
    return results


# The best of three wall times, with the processor time of that run: on a
# busy machine the ratio of the two shows how many threads did run at once.
def best_of(run, repeats=3):
    best = None
    for _ in range(repeats):
        wall, cpu = time.perf_counter(), time.process_time()
        result = run()
        times = (time.perf_counter() - wall, time.process_time() - cpu)
        best = times if best is None or times[0] < best[0] else best
    return best, result


(one, one_cpu), a = best_of(sequential)
(many, many_cpu), b = best_of(threaded)
assert all(np.array_equal(x.vertices, y.vertices) for x, y in zip(a, b))
print(f"{CALLS} regions of {N} points in {D} dimensions, alpha {ALPHA}")
print(f"{'run':<22}{'wall s':>10}{'cpu s':>10}{'cpu/wall':>10}")
print(f"{'one after another':<22}{one:>10.3f}{one_cpu:>10.3f}{one_cpu / one:>10.2f}")
print(f"{f'{CALLS} Python threads':<22}{many:>10.3f}{many_cpu:>10.3f}{many_cpu / many:>10.2f}")
print(f"speed-up {one / many:.2f}")
