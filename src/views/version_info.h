#pragma once
// The version block lives with the program's other resources; this name stays for the views.
#include "resources/version_texts.h"
