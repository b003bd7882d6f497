#pragma once

#include <string>

namespace quorvale {

class SummaryUtil {
public:
    // "low-high" with low = int(value / bucketSize) x bucketSize and high = low + bucketSize:
    // 0 and 59 with 60 give "0-60", 75 gives "60-120".
    static std::string getBucketFrom(int value, double bucketSize);
};

}  // namespace quorvale
