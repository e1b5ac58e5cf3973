#include "platform/QtColor.h"
