// The application's diagnostic log.
//
// Off from process start until switched on; while off a call reads one word and
// returns, so call sites may log freely on hot paths. Lines never carry tokens,
// passwords or other credentials: callers log what happened, not what was sent.
#pragma once

// Writes one printf-style line to the system log while logging is enabled.
void PELog(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Writes one printf-style line to the system log whether logging is enabled or not.
void PELog_Force(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Switches logging on or off; reports every call in the engine log.
void PELog_SetEnabled(bool enabled);

// True while logging is switched on.
bool PELog_IsEnabled();
