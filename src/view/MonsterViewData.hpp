#pragma once

#include <memory>
#include <string>

namespace quorvale::view {

// Where each monster type's art sits against its collision box: x of the clip for the horizontal
// scales 1 and -1, x of the death halves for the same two scales, and y of the clips and of the upper
// death half. Numbers at asset scale 1, times the asset scale (cut toward zero).
class MonsterViewDataBase {
public:
    virtual ~MonsterViewDataBase() = default;
    int shift_x_left = 0;
    int shift_x_right = 0;
    int shift_x_die_left = 0;
    int shift_x_die_right = 0;
    int shift_y = 0;

    // The record of a monster type ("0" to "5"); any other text takes the record of "0".
    static std::unique_ptr<MonsterViewDataBase> forType(const std::string& type, double assetScale);

protected:
    MonsterViewDataBase(double assetScale, int left, int right, int y)
        : shift_x_left(static_cast<int>(left * assetScale)),
          shift_x_right(static_cast<int>(right * assetScale)),
          shift_x_die_left(static_cast<int>(-3 * assetScale)),
          shift_x_die_right(static_cast<int>(-22 * assetScale)),
          shift_y(static_cast<int>(y * assetScale)) {}
};

struct MonsterViewData1 : MonsterViewDataBase {
    explicit MonsterViewData1(double asf) : MonsterViewDataBase(asf, 0, -18, -8) {}
};
struct MonsterViewData2 : MonsterViewDataBase {
    explicit MonsterViewData2(double asf) : MonsterViewDataBase(asf, 0, -46, -8) {}
};
struct MonsterViewData3 : MonsterViewDataBase {
    explicit MonsterViewData3(double asf) : MonsterViewDataBase(asf, 0, -28, -2) {}
};
struct MonsterViewData4 : MonsterViewDataBase {
    explicit MonsterViewData4(double asf) : MonsterViewDataBase(asf, 0, -37, -15) {}
};
struct MonsterViewData5 : MonsterViewDataBase {
    explicit MonsterViewData5(double asf) : MonsterViewDataBase(asf, 0, -32, -12) {}
};
struct MonsterViewData6 : MonsterViewDataBase {
    explicit MonsterViewData6(double asf) : MonsterViewDataBase(asf, 0, -22, -20) {}
};

inline std::unique_ptr<MonsterViewDataBase> MonsterViewDataBase::forType(const std::string& type, double asf) {
    if (type == "1") return std::make_unique<MonsterViewData2>(asf);
    if (type == "2") return std::make_unique<MonsterViewData3>(asf);
    if (type == "3") return std::make_unique<MonsterViewData4>(asf);
    if (type == "4") return std::make_unique<MonsterViewData5>(asf);
    if (type == "5") return std::make_unique<MonsterViewData6>(asf);
    return std::make_unique<MonsterViewData1>(asf);
}

}  // namespace quorvale::view
