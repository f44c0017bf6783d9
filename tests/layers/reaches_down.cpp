// The drawing layer using the object layer below it: compiles.
#include "engine/object/SceneObject.h"
int main() { return 0; }
