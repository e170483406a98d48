// The 3D renderer: models, view, lights, materials and a software rasteriser with a
// z-buffer, behind the p3d_ builtins. Every operation runs on the calling script thread
// under the builtin lock.
#pragma once

#include "p3d/frame.h"
#include "p3d/model.h"
#include "p3d/scene.h"
