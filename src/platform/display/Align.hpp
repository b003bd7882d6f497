/*
 * Choices for placing text across and down in its box.
 */
#pragma once

namespace quorvale::platform {

enum class HAlign { Left, Center, Right };
enum class VAlign { Top, Center, Bottom };

}  // namespace quorvale::platform
