/*
 * Stores a facet's above/below bits as a short list of exceptions to a guess computed from its
 * normal, and rebuilds them later. Both directions go through guessInto: disagreementsInto lists
 * the points where guess and scheme differ, and schemeInto makes the guess again and flips them.
 * The round trip is exact only if the normal and the first defining member are the same both
 * times.
 */
#include "region/SideRecovery.h"

#include <memory>

namespace zregion {

// The member packed is declared before columns, so the copy exists when columns is built from its
// data.
SideRecovery::SideRecovery(const std::vector<double>& points, std::int32_t d, std::int32_t n)
    : packed(points), columns(packed.data(), d, n), d(d), n(n) {}

bool SideRecovery::covers(const BasicFacet<double>& facet) const {
    return active() && std::int32_t(facet.normal.coords.size()) == d && !facet.defset.empty() &&
           facet.defset.front() >= 0 && facet.defset.front() < n && std::int64_t(facet.scheme.size()) == n;
}

void SideRecovery::guessInto(const double* normal, const std::int32_t* defset, std::size_t members,
                             Bits& guess) const {
    // Left unset, as the offsets overwrite every entry.
    const std::unique_ptr<double[]> along(new double[std::size_t(n)]);
    // Offsets are measured from defset[0], so a reordered defining set can change the guess near
    // the hyperplane.
    columns.offsets(packed.data() + std::size_t(defset[0]) * std::size_t(d), normal, along.get());
    constexpr std::size_t width = Bits::bits_per_block;
    const std::size_t whole = std::size_t(n) / width;
    std::vector<Bits::block_type> blocks(whole + (std::size_t(n) % width != 0));
    // Whole blocks with a fixed count and no branches, which the compiler
    // runs on several offsets at once.
    for (std::size_t b = 0; b < whole; ++b) {
        const double* x = along.get() + b * width;
        Bits::block_type word = 0;
        for (std::size_t j = 0; j < width; ++j) word |= Bits::block_type(x[j] > 0) << j;
        blocks[b] = word;
    }
    // The points left after the whole blocks: with n = 70 and 64-bit blocks, points 64 to 69
    // become bits 0 to 5 of blocks[1].
    for (std::size_t p = whole * width; p < std::size_t(n); ++p)
        blocks[whole] |= Bits::block_type(along[p] > 0) << (p - whole * width);
    guess.resize(std::size_t(n));
    boost::from_block_range(blocks.begin(), blocks.end(), guess);
    // Members lie on the hyperplane, where rounding alone would decide the sign, so their bits are
    // cleared.
    for (std::size_t i = 0; i < members; ++i)
        if (defset[i] >= 0 && defset[i] < n) guess.reset(std::size_t(defset[i]));
}

void SideRecovery::disagreementsInto(const BasicFacet<double>& facet, std::vector<std::int32_t>& out) const {
    Bits guess;
    guessInto(facet.normal.coords.data(), facet.defset.data(), facet.defset.size(), guess);
    guess ^= facet.scheme;
    for (std::size_t p = guess.find_first(); p != Bits::npos; p = guess.find_next(p)) out.push_back(std::int32_t(p));
}

void SideRecovery::schemeInto(const double* normal, const std::int32_t* defset, std::size_t members,
                              const std::int32_t* flips, std::size_t flipCount, Bits& scheme) const {
    guessInto(normal, defset, members, scheme);
    for (std::size_t i = 0; i < flipCount; ++i) scheme.flip(std::size_t(flips[i]));
}

} // namespace zregion
