// A toolkit unit that uses the layers below it: the build takes it.
#include "gfx/surface.h"
#include "platform/host.h"
#include "resources/art.h"
#include "toolkit/knob.h"
