#pragma once

#include <QLoggingCategory>

// The packet trace of the clone protocol: every packet sent and every reply
// read, in hex. Off by default; QT_LOGGING_RULES="fmcps.clone.debug=true"
// switches it on (the transfer window then also shows its trace box).
Q_DECLARE_LOGGING_CATEGORY(lcClone)
