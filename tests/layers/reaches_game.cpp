// The engine's lowest layer reaching for a game header: must not compile.
#include "core/GameManager.h"
