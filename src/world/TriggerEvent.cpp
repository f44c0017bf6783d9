/*
 * Registers the trigger base as a component; its methods are inline.
 */
#include "world/TriggerEvent.h"

INKBLADE_COMPONENT(TriggerEvent)
