#pragma once

// The rewarded-video face the store tiles use, with its events.
#include "app/api/AdEvent.hpp"
#include "app/api/IRewardedVideo.hpp"
