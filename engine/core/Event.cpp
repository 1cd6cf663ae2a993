/*
 * Hands out event tokens that count up from 1, leaving 0 free to mean no token.
 */
#include "engine/core/Event.h"

namespace engine::detail {

EventToken NextEventToken() {
    static EventToken next = 1;
    return next++;
}

}  // namespace engine::detail
