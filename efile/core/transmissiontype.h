// Values of the [EFile] Transmission_Type setting: production or test filing.
#pragma once

constexpr int TRANSMISSION_PRODUCTION = 132;
constexpr int TRANSMISSION_TEST = 133;
