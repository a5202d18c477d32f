#pragma once

#include "check/MeasureCheckReport.h"
#include "check/RegionCheck.h"
#include "depth/ZonoidDepth.h"
#include "run/RegionRun.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace zregion {

// Every sentence about a computation's facts: its status, the points it found
// repeated, the ties it met, the joggle and the check. The tool, the C++
// interface and the bindings say the same sentences; remedy names the joggle
// in the caller's own terms.

inline constexpr std::string_view toolJoggle = "--joggle";

// "alpha 0.25: ", the start of every sentence about one depth level.
std::string levelLabel(double alpha);

const char* statusText(RegionStatus status);

// Why a level gave no region; with the dimension flat data span, and the
// joggle as the way out when ties were met and the run was not joggled.
std::string failureText(const RunResult& result, std::string_view remedy = toolJoggle);

// The repeated points by position and by the line each stands on; without
// lines (data given as an array) by position alone.
std::string duplicatesText(const std::vector<std::pair<std::int32_t, std::int32_t>>& pairs,
                           const std::vector<std::int32_t>& lines);

// The sentence of one of the result's warnings about the depth level alpha
// (as asked for); lines as for duplicatesText.
std::string warningText(const RunWarning& warning, const RunResult& result, double alpha,
                        const std::vector<std::int32_t>& lines, std::string_view remedy = toolJoggle);

// Why a region computed across ties is not vouched for.
std::string tieRefusal(std::string_view remedy = toolJoggle);

// Why the data were joggled, the size of the largest move and the bound within
// which the region is right; empty without a joggle.
std::string joggleText(const RunResult& result);

// A raw run whose single-precision walk drifted and whose region was
// computed in double precision instead, as the library computes it then.
std::string fallbackText();

std::string checkText(const CheckReport& check);

// The volume and barycentre against the hull of the vertices.
std::string measureCheckText(const MeasureCheckReport& check);

// Why no depths were computed for points of d coordinates; rows are counted from 1.
std::string depthFailureText(const DepthResult& result, std::size_t d);

// A file of points whose dimension is not the data's, both files named as the user gave them.
std::string pointFileDimensionText(const std::string& pointsName, std::size_t pointDimension,
                                   const std::string& dataName, std::size_t d);

// Points of another dimension than the region asked about.
std::string membershipDimensionText(std::size_t pointDimension, std::size_t d);

} // namespace zregion
