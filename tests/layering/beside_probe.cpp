// A quoted include is looked up beside the file that includes it before any
// include root: spelled with "..", it reaches a folder that no root offers.
// The build refuses it before compiling.
#include "../../model/scale.h"
