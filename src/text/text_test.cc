#include <gtest/gtest.h>

#include "test_support/fakes.h"
