/*
 * Changes variables through setenv and unsetenv, which act on the whole process, so nested scopes
 * must end in reverse order.
 */
#include "support/ScopedEnv.h"

#include <cstdlib>
#include <ctime>
#include <filesystem>

namespace testsupport {

ScopedEnv::ScopedEnv(const char* name, const std::string& value) : m_name(name) {
    if (const char* old = std::getenv(name)) m_old = old;
    setenv(name, value.c_str(), 1);
}

ScopedEnv::~ScopedEnv() {
    // An empty optional means the variable was unset before, which differs from an empty value.
    if (m_old)
        setenv(m_name.c_str(), m_old->c_str(), 1);
    else
        unsetenv(m_name.c_str());
}

ScopedTimeZone::ScopedTimeZone(const std::string& tz) {
    m_env.emplace("TZ", tz);
    tzset();
}

ScopedTimeZone::~ScopedTimeZone() {
    // TZ must be restored before tzset reads it.
    m_env.reset();
    tzset();
}

bool HaveTimeZone(const std::string& name) {
    return std::filesystem::exists(std::filesystem::path("/usr/share/zoneinfo") / name);
}

}  // namespace testsupport
