// The physics layer reaching for the drawing layer beside it: must not compile.
#include "engine/render/Camera.h"
