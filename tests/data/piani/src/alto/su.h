#pragma once
#include "basso/giu.h"
