// Marks a tunnel's collider; a checkpoint that touches one drops below the tunnel's roof.
#pragma once

#include "engine/core/Component.h"

class Tunnel : public engine::Behaviour {};
