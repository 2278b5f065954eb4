// The USER, GDI and KERNEL layer in one include: window.h, gdi.h, module.h.
#pragma once

#include "platform/user/gdi.h"
#include "platform/user/module.h"
#include "platform/user/usertypes.h"
#include "platform/user/window.h"
