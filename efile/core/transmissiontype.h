// Values of the [EFile] Transmission_Type setting: production or test filing, stored as the
// id of the set-up dialog's radio.
#pragma once

#include "resources/dialogs/setupids.h"

constexpr int TRANSMISSION_PRODUCTION = SETUP_TYPE_PRODUCTION;
constexpr int TRANSMISSION_TEST = SETUP_TYPE_TEST;
