/*
 * Uses a sample's given names only if there is exactly one per coordinate; otherwise all are
 * numbered from x1.
 */
#include "reading/ColumnNames.h"

namespace zregion::cli {

std::vector<std::string> columnNames(const Sample& sample) {
    if (std::int64_t(sample.columns.size()) == sample.d) return sample.columns;
    std::vector<std::string> names;
    for (std::int32_t i = 1; i <= sample.d; ++i) names.push_back("x" + std::to_string(i));
    return names;
}

} // namespace zregion::cli
