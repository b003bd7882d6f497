#pragma once

#include "screens/daily/TitleIcon.hpp"

namespace quorvale::daily {

// The fifth day: a chest movie (one per rage count the day grants) that always stands at a fixed place
// of the row. Shown still on its first frame on other days; on the fifth day it fills, plays, slides
// left by a sixth of its width and sends "hide", so that it stands alone, and then pops the coin badge.
class TitleIcon5Day : public TitleIcon {
public:
    static constexpr double SLIDE_TIME = 0.5;

    using TitleIcon::TitleIcon;

    void initialize() override;

protected:
    void onMovie(std::shared_ptr<flump::Movie> movie) override;
    void onFillEnd() override;
    void onMovieComplete() override;
};

}  // namespace quorvale::daily
