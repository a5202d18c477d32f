#include "cli/ToolHarness.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>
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
            if (y.contains("polygon")) EXPECT_EQ(x["polygon"], y["polygon"]);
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

} // namespace
} // namespace zregion::test
