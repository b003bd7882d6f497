/*
 * Names the range of the given width that a value falls in.
 */
#include "app/utils/SummaryUtil.hpp"

#include <cmath>

#include "app/utils/Utils.hpp"

namespace quorvale {

std::string SummaryUtil::getBucketFrom(int value, double bucketSize) {
    // Written as a negation so that NaN is caught along with zero and negative sizes.
    if (!(bucketSize > 0)) return "0-0";
    double low = std::trunc(value / bucketSize) * bucketSize;
    return Utils::numberToText(low) + "-" + Utils::numberToText(low + bucketSize);
}

}  // namespace quorvale
