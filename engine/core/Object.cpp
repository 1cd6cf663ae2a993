/*
 * Numbers objects upwards from 1 and marks their shared token dead on destruction.
 */
#include "engine/core/Object.h"

namespace engine {

namespace {
int64_t nextId = 1;
}

Object::Object() : life_(std::make_shared<LifeToken>()), id_(nextId++) {}

Object::~Object() {
    life_->alive = false;
}

}  // namespace engine
