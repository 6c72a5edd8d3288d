// A toolkit unit that reaches up into the link: the build must refuse it.
#include "comm/organ_link.h"
