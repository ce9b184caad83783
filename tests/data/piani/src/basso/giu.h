#pragma once
#include "alto/su.h"
#include <cstdint>
