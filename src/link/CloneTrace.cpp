/*
 * Defines the packet-trace logging category; its debug messages stay off by default.
 */
#include "link/CloneTrace.h"

Q_LOGGING_CATEGORY(lcClone, "fmcps.clone", QtInfoMsg)
