// An empty component that scene data carries; it does nothing.
#pragma once

#include "engine/core/Engine.h"

class TestCompression : public engine::Behaviour {};
