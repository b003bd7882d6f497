#pragma once

namespace quorvale {

// The empty base of every gesture payload. Positions in payloads are in the coordinate space of the
// controller's display object.
struct GestureEventData {};

}  // namespace quorvale
