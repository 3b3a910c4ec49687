// A layer that follows the size of the window it lives in.
#pragma once

#include "engine/2d/Layer.h"
#include "ui/PEResizeDelegate.h"

class PEResizableLayer : public engine::Layer, public PEResizeDelegate {};
