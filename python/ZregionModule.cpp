#include "zregion/region.hpp"

#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include <cstdint>
#include <new>
#include <stdexcept>
#include <string>
#include <vector>

namespace py = pybind11;

namespace {

using Array = py::array_t<double, py::array::c_style | py::array::forcecast>;

// One depth level's region as Python sees it: numpy arrays and plain lists.
struct PyRegion {
    double alpha = 0;
    py::array_t<double> vertices;
    py::list facets;
    py::array_t<double> normals;
    py::array_t<double> offsets;
    py::object volume = py::none();
    py::object barycentre = py::none();
    py::list warnings;
};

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

PyRegion toPython(const zregion::Region& r) {
    PyRegion p;
    p.alpha = r.alpha;
    p.vertices = matrix(r.vertices, r.d);
    for (const auto& facet : r.facets) {
        py::array_t<py::ssize_t> indices(facet.size());
        std::copy(facet.begin(), facet.end(), indices.mutable_data());
        p.facets.append(indices);
    }
    p.normals = matrix(r.normals, r.d);
    p.offsets = vector(r.offsets);
    if (r.volumeKnown) {
        p.volume = py::float_(r.volume);
        p.barycentre = vector(r.barycentre);
    }
    for (const std::string& w : r.warnings) p.warnings.append(w);
    return p;
}

struct Points {
    std::vector<double> values;
    std::size_t d = 0;
};

// Copied while the interpreter is held, so the computation can let it go.
Points pointsOf(const Array& points) {
    if (points.ndim() != 2) throw py::value_error("points must be a 2-dimensional array: one row per point, d columns");
    Points p;
    p.d = std::size_t(points.shape(1));
    p.values.assign(points.data(), points.data() + points.size());
    return p;
}

// A seed must fit the joggle's 64 bits; True reads as seed 1.
std::uint64_t seedOf(const py::object& joggle) {
    const char* wrong = "joggle must be None or a non-negative integer seed";
    if (!py::isinstance<py::int_>(joggle)) throw py::type_error(wrong);
    try {
        return joggle.cast<std::uint64_t>();
    } catch (const py::cast_error&) {
        throw py::value_error(wrong);
    }
}

unsigned threadsOf(const py::object& threads) {
    const char* wrong = "threads must be None or a positive integer";
    if (!py::isinstance<py::int_>(threads)) throw py::type_error(wrong);
    try {
        const unsigned count = threads.cast<unsigned>();
        if (count == 0) throw py::value_error(wrong);
        return count;
    } catch (const py::cast_error&) {
        throw py::value_error(wrong);
    }
}

zregion::RegionOptions optionsOf(const py::object& joggle, const py::object& threads) {
    zregion::RegionOptions options;
    if (!joggle.is_none()) options.joggleSeed = seedOf(joggle);
    if (!threads.is_none()) options.threads = threadsOf(threads);
    return options;
}

std::vector<PyRegion> computeRegions(const Array& points, const std::vector<double>& alphas, const py::object& joggle,
                                     const py::object& threads) {
    const Points p = pointsOf(points);
    const zregion::RegionOptions options = optionsOf(joggle, threads);
    std::vector<zregion::Region> computed;
    {
        py::gil_scoped_release released;
        computed = zregion::trimmedRegions(p.values, p.d, alphas, options);
    }
    std::vector<PyRegion> regions;
    for (const zregion::Region& r : computed) {
        if (r.status == zregion::Status::OutOfMemory) throw std::bad_alloc();
        // A facet that failed its test is this module's fault, not the caller's input.
        if (r.status == zregion::Status::InternalFailure) throw std::runtime_error(r.message);
        if (r.status != zregion::Status::Ok) throw py::value_error(r.message);
        regions.push_back(toPython(r));
    }
    return regions;
}

// A failed status as the exception Python code expects for it.
void raiseFor(zregion::Status status, const std::string& message) {
    if (status == zregion::Status::OutOfMemory) throw std::bad_alloc();
    if (status == zregion::Status::InternalFailure) throw std::runtime_error(message);
    throw py::value_error(message);
}

py::array_t<double> computeDepths(const Array& points, const Array& data, const py::object& threads) {
    const Points p = pointsOf(points);
    const Points x = pointsOf(data);
    zregion::DepthOptions options;
    if (!threads.is_none()) options.threads = threadsOf(threads);
    options.pointDimension = p.d;
    zregion::Depths computed;
    {
        py::gil_scoped_release released;
        computed = zregion::zonoidDepth(p.values, x.values, x.d, options);
    }
    if (computed.status != zregion::Status::Ok) raiseFor(computed.status, computed.message);
    return vector(computed.depths);
}

// The region's own arrays make the interface's region again, as far as its inequalities go.
py::array_t<bool> containsPoints(const PyRegion& r, const Array& points) {
    zregion::Region region;
    region.d = std::size_t(r.vertices.shape(1));
    region.vertices.assign(r.vertices.data(), r.vertices.data() + r.vertices.size());
    region.normals.assign(r.normals.data(), r.normals.data() + r.normals.size());
    region.offsets.assign(r.offsets.data(), r.offsets.data() + r.offsets.size());
    const Points p = pointsOf(points);
    const zregion::Membership m = zregion::contains(region, p.values, p.d);
    if (m.status != zregion::Status::Ok) raiseFor(m.status, m.message);
    py::array_t<bool> inside(m.inside.size());
    std::copy(m.inside.begin(), m.inside.end(), inside.mutable_data());
    return inside;
}

std::string describe(const PyRegion& r) {
    const py::ssize_t m = r.vertices.shape(0), d = r.vertices.shape(1);
    return "<zregion.Region alpha=" + py::repr(py::float_(r.alpha)).cast<std::string>() + ", d=" + std::to_string(d) +
           ", " + std::to_string(m) + " vertices, " + std::to_string(py::len(r.facets)) + " facets>";
}

} // namespace

PYBIND11_MODULE(zregion, m) {
    m.doc() = "Zonoid alpha-trimmed regions of n points in d dimensions, computed in double precision.";
    m.attr("__version__") = zregion::version();

    py::class_<PyRegion>(m, "Region", "The trimmed region of one depth level: a convex polytope.")
        .def_readonly("alpha", &PyRegion::alpha, "The depth level.")
        .def_readonly("vertices", &PyRegion::vertices, "The distinct vertices, an m x d array.")
        .def_readonly("facets", &PyRegion::facets,
                      "Each facet as an array of row indices into vertices (counter-clockwise seen from outside when d = 3).")
        .def_readonly("normals", &PyRegion::normals, "The facets' outward unit normals, an F x d array.")
        .def_readonly("offsets", &PyRegion::offsets, "normals[i] . x = offsets[i] on facet i, and less inside.")
        .def_readonly("volume", &PyRegion::volume, "The region's volume, or None when it bounds no solid.")
        .def_readonly("barycentre", &PyRegion::barycentre, "The centroid of the solid region (d values), or None.")
        .def_readonly("warnings", &PyRegion::warnings, "What to know about the data, such as repeated points.")
        .def("contains", &containsPoints, py::arg("points"),
             "For each row of points (m x d), whether it satisfies every facet inequality, within 1e-6 of the\n"
             "region's extent along each coordinate: a boolean array of m entries.")
        .def("__repr__", &describe);

    m.def(
        "region",
        [](const Array& points, double alpha, const py::object& joggle, const py::object& threads) {
            return computeRegions(points, {alpha}, joggle, threads).front();
        },
        py::arg("points"), py::arg("alpha"), py::kw_only(), py::arg("joggle") = py::none(),
        py::arg("threads") = py::none(),
        "The trimmed region of points (n x d) at depth level alpha in (0, 1]. joggle: a seed that moves every\n"
        "coordinate by a tiny random amount, for data with ties. Raises ValueError when the data give no region.");
    m.def("regions", &computeRegions, py::arg("points"), py::arg("alphas"), py::kw_only(),
          py::arg("joggle") = py::none(), py::arg("threads") = py::none(),
          "The trimmed regions of points at every depth level in alphas, computed on up to threads threads in all\n"
          "(None: every core); the results do not depend on it.");
    m.def("depth", &computeDepths, py::arg("points"), py::arg("data"), py::kw_only(), py::arg("threads") = py::none(),
          "The zonoid depth of each row of points (m x d) with respect to data (n x d): the largest alpha whose\n"
          "region holds it, 0 outside the data's convex hull, 1 at their mean; an array of m depths, computed on\n"
          "threads threads (None: every core), which does not change them. Raises ValueError for bad input.");
}
