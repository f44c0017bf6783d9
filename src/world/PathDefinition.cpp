/*
 * Registers the path marker component, which has no fields or behaviour.
 */
#include "world/PathDefinition.h"

INKBLADE_COMPONENT(PathDefinition)
