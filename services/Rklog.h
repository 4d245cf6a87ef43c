// Debug lines forwarded to the host's log while the build's log switch is on.
#pragma once

#define RKLOG_PRINTF __attribute__((format(printf, 1, 2)))

class Rklog {
public:
    // Each sends "myLog" {"logType": its letter, "logMessage": the formatted line, at most 16384 bytes}
    // while Config::SHOW_LOG is on; otherwise it does nothing, not even the formatting.
    static void d(const char* format, ...) RKLOG_PRINTF;
    static void e(const char* format, ...) RKLOG_PRINTF;
    static void v(const char* format, ...) RKLOG_PRINTF;
    static void i(const char* format, ...) RKLOG_PRINTF;
    static void w(const char* format, ...) RKLOG_PRINTF;
    // Sends "setUp" {"isEnabled": flag}, whatever the log switch says.
    static void setEnabled(bool enabled);
};

#undef RKLOG_PRINTF
