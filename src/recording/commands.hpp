// Binds the recording commands' bodies (used by the program's dispatcher wiring).
#pragma once

#include "recording/control_commands.hpp"
#include "recording/start.hpp"
