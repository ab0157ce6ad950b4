#pragma once
// Sets an environment variable for one scope and puts the old value back.
// ScopedTimeZone does the same for TZ and makes the C runtime reread it.

#include <optional>
#include <string>

namespace testsupport {

class ScopedEnv {
public:
    ScopedEnv(const char* name, const std::string& value);
    ~ScopedEnv();
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    std::string m_name;
    std::optional<std::string> m_old;
};

class ScopedTimeZone {
public:
    explicit ScopedTimeZone(const std::string& tz);
    ~ScopedTimeZone();
    ScopedTimeZone(const ScopedTimeZone&) = delete;
    ScopedTimeZone& operator=(const ScopedTimeZone&) = delete;

private:
    std::optional<ScopedEnv> m_env;
};

// True when the system's time-zone data knows the zone (e.g. "Asia/Kolkata").
bool HaveTimeZone(const std::string& name);

}  // namespace testsupport
