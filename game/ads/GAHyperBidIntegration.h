// A component scene data may place; it has no fields and does nothing.
#pragma once

#include "engine/core/Component.h"

class GAHyperBidIntegration : public engine::Behaviour {};
