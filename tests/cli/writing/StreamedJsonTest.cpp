#include "cli/ToolHarness.h"
#include "support/EveryCoreRun.h"
#include "support/StringFile.h"

#include "writing/JsonFacetSink.h"
#include "run/Polytope.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

namespace zregion::test {
namespace {

// A JSON run without a picture writes each region's facets as the walk finds
// them; one with a picture builds the polytope first. Both must describe the
// same faces, vertex table and polygon, and the volume and barycentre summed
// on the way must be the measured ones to rounding.
TEST(StreamedJson, RegionsAreThoseOfTheBuiltPolytope) {
    struct Case {
        const char* name;
        CloudFile cloud;
        const char* alphas;
    };
    CloudFile huge = gaussianCloud(0.5, 3, 30, 4, 1e90);
    const Case cases[] = {
        {"plane", gaussianCloud(0.5, 2, 30, 1), "0.02,0.2,0.7"},
        {"d3, a hull among the levels", gaussianCloud(0.5, 3, 45, 2), "0.01,0.25,0.5,0.8"},
        {"d4", gaussianCloud(0.5, 4, 30, 3), "0.15,0.5"},
        {"d3 of extreme magnitude", huge, "0.3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchDirectory dir;
        writeFile("cloud.dat", c.cloud.text);
        const ToolOutcome streamed = runToolInProcess({"-q", "-a", c.alphas, "-o", "streamed.json", "cloud.dat"});
        ASSERT_EQ(streamed.exitCode, 0) << streamed.err;
        const ToolOutcome built =
            runToolInProcess({"-q", "-a", c.alphas, "-o", "built.json", "--svg", "p.svg", "cloud.dat"});
        ASSERT_EQ(built.exitCode, 0) << built.err;
        const nlohmann::json a = nlohmann::json::parse(readFile("streamed.json"));
        const nlohmann::json b = nlohmann::json::parse(readFile("built.json"));
        EXPECT_EQ(a["d"], b["d"]);
        EXPECT_EQ(a["n"], b["n"]);
        EXPECT_EQ(a["columns"], b["columns"]);
        ASSERT_EQ(a["regions"].size(), b["regions"].size());
        for (std::size_t i = 0; i < a["regions"].size(); ++i) {
            const nlohmann::json& x = a["regions"][i];
            const nlohmann::json& y = b["regions"][i];
            EXPECT_EQ(x["alpha"], y["alpha"]);
            EXPECT_EQ(x["facets"], y["facets"]) << "level " << i;
            EXPECT_EQ(x["vertices"], y["vertices"]) << "level " << i;
            EXPECT_EQ(x.contains("polygon"), y.contains("polygon"));
            if (y.contains("polygon")) {
                EXPECT_EQ(x["polygon"], y["polygon"]);
            }
            ASSERT_FALSE(y["volume"].is_null());
            const double volume = y["volume"].get<double>();
            EXPECT_NEAR(x["volume"].get<double>(), volume, 1e-9 * volume) << "level " << i;
            for (std::size_t j = 0; j < y["barycentre"].size(); ++j) {
                const double expected = y["barycentre"][j].get<double>();
                EXPECT_NEAR(x["barycentre"][j].get<double>(), expected, 1e-9 * std::max(1.0, std::fabs(expected)));
            }
        }
    }
}

std::vector<std::vector<double>> facetCoordinates(const nlohmann::json& region, const nlohmann::json& face) {
    std::vector<std::vector<double>> points;
    for (const auto& v : face["vertices"]) points.push_back(region["vertices"][v.get<std::size_t>()]);
    return points;
}

// The sink on its own, fed in blocks of three: with vertex ids it merges on
// the way; without, it keeps the facets and builds the polytope at the end,
// which then merges by coordinates. Either way it writes the polytope's faces
// and vertices, and a face met twice or with fewer than d vertices is left out.
TEST(StreamedJson, TheSinkWritesThePolytopeWithAndWithoutVertexIds) {
    for (const int d : {2, 3, 4}) {
        Sample sample;
        sample.alpha = 0.3;
        sample.d = d;
        sample.n = 10 * d;
        sample.points = gaussianCloud(0.3, d, 10 * d, std::uint64_t(40 + d)).points;
        RunResult run = computeOnEveryCore(sample, RunOptions{});
        ASSERT_EQ(run.status, RegionStatus::Ok);
        run.facets.push_back(run.facets.front());
        PolytopeFacet thin = run.facets[1];
        thin.vertices.resize(std::size_t(d), 1, true);
        thin.vertexIds.resize(1);
        run.facets.insert(run.facets.begin() + 2, thin);
        for (const bool ids : {true, false}) {
            SCOPED_TRACE("d = " + std::to_string(d) + (ids ? " with ids" : " without ids"));
            std::vector<PolytopeFacet> facets = run.facets;
            if (!ids)
                for (PolytopeFacet& f : facets) f.vertexIds.clear();
            RunResult copy;
            copy.d = d;
            copy.facets = facets;
            const Polytope expected = buildPolytope(copy);

            WorkerPool workers(2);
            // A walk given up half way, as a restart after a tie leaves it, must leave no trace.
            const auto stream = [&](cli::JsonFacetSink& sink) {
                sink.start();
                for (std::size_t first = facets.size() / 2; first < facets.size(); first += 3) {
                    std::vector<PolytopeFacet> block(facets.begin() + std::ptrdiff_t(first),
                                                     facets.begin() + std::ptrdiff_t(std::min(first + 3, facets.size())));
                    sink.take(block);
                }
                sink.start();
                for (std::size_t first = 0; first < facets.size(); first += 3) {
                    std::vector<PolytopeFacet> block(facets.begin() + std::ptrdiff_t(first),
                                                     facets.begin() + std::ptrdiff_t(std::min(first + 3, facets.size())));
                    sink.take(block);
                }
                sink.end(facets.size());
                sink.finish(PolytopeMeasure{});
            };
            std::ostringstream os;
            cli::JsonFacetSink sink(os, workers, d, 0.3);
            stream(sink);
            // Straight into a file that may still change, after text of its own, the region's text is the same.
            StringFile file;
            file.stream << "head|";
            cli::JsonFacetSink direct(file.stream, workers, d, 0.3, &file);
            stream(direct);
            ASSERT_TRUE(file.stream.finish());
            EXPECT_TRUE(file.text == "head|" + os.str());
            const nlohmann::json region = nlohmann::json::parse(os.str());
            EXPECT_EQ(sink.vertices(), expected.vertices.size());
            ASSERT_EQ(region["facets"].size(), expected.faces.size());
            EXPECT_EQ(region["vertices"].get<std::vector<std::vector<double>>>(), expected.vertices);
            for (std::size_t f = 0; f < expected.faces.size(); ++f) {
                const nlohmann::json& face = region["facets"][f];
                EXPECT_EQ(face["vertices"].get<std::vector<std::size_t>>(), expected.faces[f].vertices) << "face " << f;
                EXPECT_EQ(face["normal"].get<std::vector<double>>(), expected.faces[f].normal) << "face " << f;
                EXPECT_EQ(facetCoordinates(region, face).size(), expected.faces[f].vertices.size());
            }
            EXPECT_TRUE(region["volume"].is_null());
            EXPECT_EQ(region.contains("polygon"), d == 2);
        }
    }
}

} // namespace
} // namespace zregion::test
