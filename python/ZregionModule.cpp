// The compiled part of the Python package zregion: the computation of the C++
// interface, run on a thread of its own while the calling thread watches for
// Ctrl-C and passes progress on. The package's Python code makes the regions
// of its results and checks the arguments' types.
#include "zregion/region.hpp"
#include "zregion/watched_call.hpp"

#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace py = pybind11;

namespace {

using Array = py::array_t<double, py::array::c_style | py::array::forcecast>;

// Copies row-major values into a new array: 6 values in 3 columns give shape (2, 3). No columns
// gives a 0 by 0 array rather than a division by zero. The length must be a multiple of columns,
// since the copy takes every value while the array has room for whole rows alone.
py::array_t<double> matrix(const std::vector<double>& values, std::size_t columns) {
    const std::size_t rows = columns ? values.size() / columns : 0;
    py::array_t<double> a({rows, columns});
    std::copy(values.begin(), values.end(), a.mutable_data());
    return a;
}

py::array_t<double> vector(const std::vector<double>& values) {
    py::array_t<double> a(values.size());
    std::copy(values.begin(), values.end(), a.mutable_data());
    return a;
}

// The switch has no default, so a compiler that warns about unhandled enumerators points here when
// a status is added. The return after it serves values outside the enumeration.
const char* statusName(zregion::Status status) {
    switch (status) {
    case zregion::Status::Ok: return "ok";
    case zregion::Status::TooFewPoints: return "too_few_points";
    case zregion::Status::DimensionTooSmall: return "dimension_too_small";
    case zregion::Status::DepthOutOfRange: return "depth_out_of_range";
    case zregion::Status::SinglePoint: return "single_point";
    case zregion::Status::ShapeMismatch: return "shape_mismatch";
    case zregion::Status::NotFinite: return "not_finite";
    case zregion::Status::Flat: return "flat";
    case zregion::Status::NoFirstFacet: return "no_first_facet";
    case zregion::Status::Ties: return "ties";
    case zregion::Status::InternalFailure: return "internal_failure";
    case zregion::Status::OutOfMemory: return "out_of_memory";
    case zregion::Status::Cancelled: return "cancelled";
    case zregion::Status::InvalidArgument: return "invalid_argument";
    case zregion::Status::DimensionMismatch: return "dimension_mismatch";
    }
    return "internal_failure";
}

// A list of arrays rather than one matrix, because facets may differ in their number of vertices.
py::list facetsOf(const zregion::Region& r) {
    py::list facets;
    for (const auto& facet : r.facets) {
        py::array_t<py::ssize_t> indices(facet.size());
        std::copy(facet.begin(), facet.end(), indices.mutable_data());
        facets.append(indices);
    }
    return facets;
}

// One level's result as plain Python values; the package makes a Region of it.
py::dict toPython(const zregion::Region& r) {
    py::dict p;
    p["status"] = statusName(r.status);
    p["message"] = r.message;
    p["alpha"] = r.alpha;
    p["vertices"] = matrix(r.vertices, r.d);
    p["facets"] = facetsOf(r);
    p["normals"] = matrix(r.normals, r.d);
    p["offsets"] = vector(r.offsets);
    // None rather than 0 keeps an unknown volume from being taken for a measured one; the
    // barycentre follows the same flag.
    p["volume"] = r.volumeKnown ? py::object(py::float_(r.volume)) : py::object(py::none());
    p["barycentre"] = r.volumeKnown ? py::object(vector(r.barycentre)) : py::object(py::none());
    p["warnings"] = r.warnings;
    return p;
}

// The place in the list tells the level, in the order of alphas, so the index in Progress is not
// passed on. A level that has not reported yet shows as (0, 0). The interpreter must be held, and
// what the callback raises leaves here as a C++ exception.
void tellProgress(const py::object& callback, const std::vector<zregion::Progress>& levels) {
    py::list done;
    for (const zregion::Progress& p : levels) done.append(py::make_tuple(p.finishedFacets, p.queuedFacets));
    callback(done);
}

// Computes on a thread of its own and checks for signals every 20 ms, so
// that Ctrl-C cancels the computation and raises KeyboardInterrupt at once.
// A progress callback is called from here, with the interpreter held; an
// exception it raises ends the computation too.
template <class Result>
std::vector<Result> computeWatched(std::vector<double> values, std::size_t d, std::vector<double> alphas,
                                   const zregion::RegionOptions& options, const py::object& progress) {
    // Optional so that the call can start inside the block that releases the interpreter and still
    // outlive it; emplace builds it in place, as it cannot be copied. The Python callback is not
    // put into options: the call sets its own hooks there, and these only touch C++ state, so
    // worker threads never need the interpreter.
    std::optional<zregion::BasicWatchedCall<Result>> call;
    {
        py::gil_scoped_release released;
        call.emplace(std::move(values), d, std::move(alphas), options);
    }
    for (bool finished = false; !finished;) {
        {
            // Other Python threads run during the wait, which ends early when the computation
            // does.
            py::gil_scoped_release released;
            finished = call->wait(std::chrono::milliseconds(20));
        }
        try {
            // Python's signal handlers run here, with the interpreter held. A result other than 0
            // means that a handler raised, and error_already_set takes over that pending
            // exception.
            if (PyErr_CheckSignals() != 0) throw py::error_already_set();
            // The look and the callback also follow the wait that reports the end, so the last
            // change in progress is passed on before the loop stops.
            if (auto levels = call->progressChange(); levels && !progress.is_none()) tellProgress(progress, *levels);
        } catch (...) {
            // Destroying the call cancels the computation and joins its thread, so the interpreter
            // is released first to let other Python threads run meanwhile. Left to the unwinding,
            // the same wait would happen with the interpreter held. The rethrow leaves this scope,
            // which takes the interpreter back before the exception reaches Python.
            py::gil_scoped_release released;
            call.reset();
            throw;
        }
    }
    // The result is moved out before this release ends. An exception caught on the worker thread
    // is thrown again here, and the interpreter is held once more when it reaches the caller.
    py::gil_scoped_release released;
    return call->result();
}

// One level's summary as plain Python values.
py::dict toPython(const zregion::RegionSummary& s) {
    py::dict p;
    p["status"] = statusName(s.status);
    p["message"] = s.message;
    p["alpha"] = s.alpha;
    // Under the keys that hold arrays in a region's dict, a summary has plain counts.
    p["facets"] = s.facets;
    p["vertices"] = s.vertices;
    p["volume"] = s.volumeKnown ? py::object(py::float_(s.volume)) : py::object(py::none());
    p["barycentre"] = s.volumeKnown ? py::object(vector(s.barycentre)) : py::object(py::none());
    p["warnings"] = s.warnings;
    return p;
}


// The arguments come checked from the package: a 2-dimensional array of
// doubles, numbers as alphas, and options within the interface's rules.
template <class Result>
py::list computeAs(const Array& points, const std::vector<double>& alphas, std::optional<std::uint64_t> joggle,
                   unsigned threads, const py::object& progress, std::size_t memoryLimit) {
    // The array type converts the element type and the layout but accepts any number of
    // dimensions, and shape(1) below needs two.
    if (points.ndim() != 2) throw py::value_error("points must be a 2-dimensional array: one row per point, d columns");
    zregion::RegionOptions options;
    options.joggleSeed = joggle;
    options.threads = threads;
    options.memoryLimit = memoryLimit;
    // The computation reads this copy while the interpreter is released, so Python code that
    // changes the array meanwhile does not affect it. Array's c_style makes the data contiguous
    // and row-major, as the interface expects.
    std::vector<double> values(points.data(), points.data() + points.size());
    const std::vector<Result> computed =
        computeWatched<Result>(std::move(values), std::size_t(points.shape(1)), alphas, options, progress);
    py::list results;
    // The type of the result picks the toPython overload, the one thing besides the computation
    // that differs between compute and summarise.
    for (const Result& r : computed) results.append(toPython(r));
    return results;
}

// The depths of points (m x d) against data (n x d), as a dict with a status and a message.
py::dict depth(const Array& points, const Array& data, unsigned threads) {
    if (points.ndim() != 2 || data.ndim() != 2)
        throw py::value_error("points and data must be 2-dimensional arrays: one row per point, d columns");
    zregion::DepthOptions options;
    options.threads = threads;
    // The width is passed on because the flat numbers alone can hide a mismatch: 4 points of 3
    // coordinates are 12 numbers, which would also read as 6 points of 2.
    options.pointDimension = std::size_t(points.shape(1));
    // Both arrays are copied while the interpreter is held, since the computation below runs
    // without it.
    const std::vector<double> p(points.data(), points.data() + points.size());
    const std::vector<double> x(data.data(), data.data() + data.size());
    zregion::Depths computed;
    {
        py::gil_scoped_release released;
        computed = zregion::zonoidDepth(p, x, std::size_t(data.shape(1)), options);
    }
    py::dict result;
    result["status"] = statusName(computed.status);
    result["message"] = computed.message;
    result["depths"] = vector(computed.depths);
    return result;
}

// Whether each row of points satisfies the facet inequalities of the region
// whose arrays are given, as the interface's contains decides it.
py::dict contains(const Array& vertices, const Array& normals, const Array& offsets, const Array& points) {
    if (vertices.ndim() != 2 || normals.ndim() != 2 || points.ndim() != 2)
        throw py::value_error("vertices, normals and points must be 2-dimensional arrays");
    // Only what the inequalities need is filled in: normals and offsets, and the vertices, whose
    // spans set the frame of the tolerance. The status keeps its default Ok; any other would be
    // returned in place of an answer.
    zregion::Region region;
    region.d = std::size_t(vertices.shape(1));
    region.vertices.assign(vertices.data(), vertices.data() + vertices.size());
    region.normals.assign(normals.data(), normals.data() + normals.size());
    region.offsets.assign(offsets.data(), offsets.data() + offsets.size());
    const std::vector<double> p(points.data(), points.data() + points.size());
    const zregion::Membership m = zregion::contains(region, p, std::size_t(points.shape(1)));
    // A vector of bool packs its values and has no plain bool storage to hand over, so they are
    // copied one by one.
    py::array_t<bool> inside(m.inside.size());
    std::copy(m.inside.begin(), m.inside.end(), inside.mutable_data());
    py::dict result;
    result["status"] = statusName(m.status);
    result["message"] = m.message;
    result["inside"] = inside;
    return result;
}

} // namespace

// The name given here must match the name under which Python imports the extension. Limits and
// rule sentences are exported from the C++ interface, so the package need not keep copies that
// could drift apart.
PYBIND11_MODULE(_zregion, m) {
    m.doc() = "The compiled computation under the zregion package; use the functions of zregion itself.";
    m.attr("__version__") = zregion::version();
    m.attr("LARGEST_JOGGLE_SEED") = zregion::largestJoggleSeed;
    m.attr("LARGEST_THREAD_COUNT") = zregion::largestThreadCount;
    m.attr("JOGGLE_RULE") = zregion::joggleRule();
    m.attr("THREADS_RULE") = zregion::threadsRule();
    // A function pointer does not carry C++ default arguments, so the default of n is stated
    // again.
    m.def("alpha_problem", &zregion::alphaProblem, py::arg("alpha"), py::arg("n") = 0,
          "Why alpha gives no region of n points, as a failed level says it; '' when it can give one.");
    // joggle and progress have no default here: the caller passes None for no joggle or no
    // callback.
    m.def("compute", &computeAs<zregion::Region>, py::arg("points"), py::arg("alphas"), py::arg("joggle"),
          py::arg("threads"), py::arg("progress"), py::arg("memory_limit") = 0,
          "The regions of points (n x d, float64) at every level in alphas, as dicts with a status and a message.\n"
          "progress, when not None, is called with one (finished, queued) pair of facet counts per level;\n"
          "memory_limit (bytes, 0: a share of the free memory) ends a level that would need more.");
    m.def("summarise", &computeAs<zregion::RegionSummary>, py::arg("points"), py::arg("alphas"), py::arg("joggle"),
          py::arg("threads"), py::arg("progress"), py::arg("memory_limit") = 0,
          "The facets, vertices, volume and barycentre of the regions compute gives, without their facets.");
    m.def("depth", &depth, py::arg("points"), py::arg("data"), py::arg("threads"),
          "The depths of points (m x d) against data (n x d), as a dict with a status, a message and depths.");
    m.def("contains", &contains, py::arg("vertices"), py::arg("normals"), py::arg("offsets"), py::arg("points"),
          "Whether each row of points satisfies the region's facet inequalities, as a dict with a status,\n"
          "a message and inside.");
}
